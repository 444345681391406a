#pragma once

#include "store/collection_record.h"

#include <QString>

#include <functional>
#include <vector>

namespace brisvana::bench {

struct RouteSize {
    int devices = 200; // pool timers and machines, about 2 to 1
    int years = 10;
    int clients = 80;        // cafés, in 8 towns
    int visitEveryDays = 14; // the collector's round, give or take a few days
};

struct RouteCounts {
    qint64 readings = 0;
    qint64 dailyRows = 0;
};

// Fills the working folder FOLDER (made by createDatabaseFiles) with the
// register and the history of a route: every device read about every
// VISITEVERYDAYS days for YEARS years up to yesterday, each reading with its
// daily rows and report rows, as the recording writes them. A day's takings
// depend on its weekday, as a café's do. Deterministic for a given size.
RouteCounts generateRoute(const QString &folder, const RouteSize &size);

// Makes the store in FOLDER with generateRoute, unless it is there already.
void ensureRouteStore(const QString &folder, const RouteSize &size);

// The devices of one transfer: every device of the route read today, with
// a key of its own for every run, so that no reading repeats an earlier one.
std::vector<RegistoRecolha> transferOfTheRoute();

// The median time of RUNS runs of WORK, in milliseconds.
double medianMillis(int runs, const std::function<void()> &work);

} // namespace brisvana::bench
