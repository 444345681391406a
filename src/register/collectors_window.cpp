/*
 * Edits the register of collectors kept in Dados through cash_counts, each call run inside
 * AppContext::withDatabase. The constructor builds and lays out the widgets, fills the list, and
 * only then connects the handlers. Ticking an item stores that collector's active state at once.
 * Choosing an item copies its name into the box. Adding and renaming first check the typed name
 * with typedName(), then write it and refill the list with the new name chosen. m_listing mutes
 * the list's signals while the list is rebuilt.
 */
#include "register/collectors_window.h"

#include "context/app_context.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "store/cash_counts.h"
#include "store/database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace brisvana {

CollectorsWindow::CollectorsWindow(AppContext &context, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("CollectorsWindow"));
    // "Voltar" closes the window, and this attribute then deletes it, so each opening builds a
    // fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Colectores"));

    m_list = named<QListWidget>(this, "collectorList");
    m_listCaption = namedBuddyLabel(this, "collectorListCaption", tr("&Colectores (marcado = activo)"), m_list);
    m_name = named<QLineEdit>(this, "nameBox");
    m_nameCaption = namedBuddyLabel(this, "nameCaption", tr("&Nome:"), m_name);
    m_add = namedButton(this, "addButton", tr("&Adicionar"));
    m_rename = namedButton(this, "renameButton", tr("&Mudar o nome"));
    m_back = namedButton(this, "backButton", tr("Voltar"));

    auto *entry = new QHBoxLayout;
    entry->addWidget(m_nameCaption);
    entry->addWidget(m_name, 1);
    entry->addWidget(m_add);
    entry->addWidget(m_rename);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_listCaption);
    layout->addWidget(m_list, 1);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    setTabChain({m_list, m_name, m_add, m_rename, m_back});
    resize(460, 380);

    // Filled before the connects below, so this first fill reaches none of the handlers.
    listCollectors();
    connect(m_list, &QListWidget::currentRowChanged, this, &CollectorsWindow::collectorChosen);
    connect(m_list, &QListWidget::itemChanged, this, &CollectorsWindow::activeTicked);
    connect(m_add, &QPushButton::clicked, this, &CollectorsWindow::addCollector);
    connect(m_rename, &QPushButton::clicked, this, &CollectorsWindow::renameCollector);
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(m_back);
}

void CollectorsWindow::listCollectors(const QString &nome)
{
    std::vector<Collector> collectors;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) { collectors = cash_counts::collectors(dados); });
    // Clearing, adding items and setting their check state emit currentRowChanged and itemChanged.
    // Without this flag, each refill would store every collector again and overwrite the name box.
    m_listing = true;
    m_list->clear();
    for (const Collector &c : collectors) {
        auto *item = new QListWidgetItem(c.nome, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.active ? Qt::Checked : Qt::Unchecked);
        // Chosen while m_listing is set, so the name box keeps the name just typed.
        if (c.nome == nome)
            m_list->setCurrentItem(item);
    }
    m_listing = false;
}

void CollectorsWindow::collectorChosen()
{
    // currentItem() can be null, for example after the list is cleared.
    if (!m_listing && m_list->currentItem())
        m_name->setText(m_list->currentItem()->text());
}

void CollectorsWindow::activeTicked(QListWidgetItem *item)
{
    if (m_listing)
        return;
    // The collector is identified by the item's text alone, so the shown name must match the
    // stored one.
    const Collector collector{item->text(), item->checkState() == Qt::Checked};
    m_context.withDatabase(DatabaseFile::Dados,
                           [&](Database &dados) { cash_counts::storeCollector(dados, collector); });
}

QString CollectorsWindow::typedName(const QString &except)
{
    const QString nome = m_name->text().trimmed();
    QString refusal;
    if (nome.isEmpty()) {
        refusal = tr("Escreva o nome do colector.");
    } else {
        for (int i = 0; i < m_list->count(); ++i) {
            const QString other = m_list->item(i)->text();
            // The comparison ignores case, so "ANA" clashes with "Ana". except must match exactly,
            // so renaming "ana" to "Ana" is not refused by its own entry.
            if (other != except && other.compare(nome, Qt::CaseInsensitive) == 0)
                refusal = tr("Já existe um colector chamado \"%1\".").arg(other);
        }
    }
    if (refusal.isEmpty())
        return nome;
    m_context.messages.inform(errorTitle(), refusal);
    m_name->setFocus();
    return {};
}

void CollectorsWindow::addCollector()
{
    const QString nome = typedName();
    if (nome.isEmpty())
        return;
    // Only CountError is caught here and shown to the user; any other exception is left to
    // withDatabase().
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        try {
            cash_counts::addCollector(dados, nome);
        } catch (const CountError &e) {
            m_context.messages.inform(errorTitle(), e.detail());
        }
    });
    // The list is refilled even after a refused add; NOME is then chosen only if it is in the
    // register.
    listCollectors(nome);
}

void CollectorsWindow::renameCollector()
{
    const QListWidgetItem *chosen = m_list->currentItem();
    if (!chosen) {
        m_context.messages.inform(errorTitle(), tr("Escolha na lista o colector a que quer mudar o nome."));
        m_list->setFocus();
        return;
    }
    const QString old = chosen->text();
    // The old name is passed so the collector's own entry does not count as a clash.
    const QString nome = typedName(old);
    if (nome.isEmpty())
        return;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        try {
            cash_counts::renameCollector(dados, old, nome);
        } catch (const CountError &e) {
            m_context.messages.inform(errorTitle(), e.detail());
        }
    });
    listCollectors(nome);
}

} // namespace brisvana
