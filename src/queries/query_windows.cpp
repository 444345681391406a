#include "queries/query_windows.h"

#include <utility>
#include <vector>

namespace brisvana {

// Every folder's opener, as the build lists them (query_window_list.cpp.in).
std::vector<std::pair<QString, QueryWindowOpener>> registeredWindowOpeners();

QueryWindowOpener queryWindowOpener(const QString &card)
{
    static const std::vector<std::pair<QString, QueryWindowOpener>> openers = registeredWindowOpeners();
    for (const auto &[name, opener] : openers) {
        if (name == card)
            return opener;
    }
    return nullptr;
}

} // namespace brisvana
