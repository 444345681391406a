#pragma once

#include "queries/chart/chart_data.h"

namespace brisvana {

class AppContext;

// "Guardar gráfico…": asks for a file (PNG or PDF, by the name's extension)
// and writes DATA's chart to it, with month and number names in the run's
// language. A file that cannot be written, or a name of another type, is
// told to the user, naming the file. True when the file was written.
bool saveChartAs(AppContext &context, const ChartData &data);

// The button's caption, in the run's language.
QString saveChartText();

} // namespace brisvana
