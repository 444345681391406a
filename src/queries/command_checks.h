#pragma once

#include "queries/query_command.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <memory>

namespace brisvana {

class PagedDocument;

// The checks the commands of the command line share: a period given, and a
// client, town or device the working folder knows, also one that has since
// left the register. Each throws ChoiceError or UnknownChoice, naming what
// is wrong.
namespace command_checks {

// The day TEXT of the option --NAME: written YYYY-MM-DD and nothing else
// (no time), one the store can hold.
QDate dayOf(const QString &name, const QString &text);
// --from and --to given, in order.
void requirePeriod(const ReportChoices &c);
// Whether CONDITION holds for a device of the register or for a stored day
// of takings (the two tables name their columns alike).
bool known(const ReportChoices &c, const QString &condition, const QVariantList &values);
void requireClientName(const ReportChoices &c, const QString &nome);
void requireClient(const ReportChoices &c, const QString &nome, const QString &localidade);
void requireLocality(const ReportChoices &c, const QString &localidade);
void requireDevice(const ReportChoices &c, const QString &sn);

// The printed pages of the template TEMPLATENAME of the working folder, in
// the chosen language.
std::shared_ptr<const PagedDocument> printed(const ReportChoices &c, const QString &templateName);

} // namespace command_checks

} // namespace brisvana
