#pragma once

#include "store/collection_record.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace brisvana::bench {

struct RouteSize {
    int devices = 200; // pool timers and machines, about 2 to 1
    int years = 10;
    int clients = 0;         // cafés, in 8 towns; 0: one for every two and a half devices
    int visitEveryDays = 14; // the collector's round, give or take a few days

    int clientCount() const { return clients > 0 ? clients : std::max(1, devices * 2 / 5); }
};

struct RouteCounts {
    qint64 readings = 0;
    qint64 dailyRows = 0;
};

// The serial number of device D of a route (D below 9000).
QString serialOf(int device);

// Fills the working folder FOLDER (made by createDatabaseFiles) with the
// register and the history of a route: every device read about every
// VISITEVERYDAYS days for YEARS years up to yesterday, each reading with its
// daily rows, report rows and raw record, as the recording writes them. The
// store grows as a real one does, in time order: day after day, the
// readings of that day's round (one update) across the devices it visits.
// A day's takings depend on its weekday, as a café's do. Deterministic for a
// given size.
RouteCounts generateRoute(const QString &folder, const RouteSize &size);

// The folder under BASE that keeps the store of SIZE between runs.
QString routeFolder(const QString &base, const RouteSize &size);

// Makes the store in FOLDER with generateRoute, unless it is there already.
void ensureRouteStore(const QString &folder, const RouteSize &size);

// The devices of one transfer: the first DEVICES devices of the route read
// today. Every ROUND (and every run of the program) has a key and counters
// of its own, so that no reading repeats an earlier one and every register
// row changes.
std::vector<RegistoRecolha> transferOfTheRoute(int devices, int round);

} // namespace brisvana::bench
