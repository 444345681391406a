#include "queries/revenue/revenue_grid.h"

#include "store/money.h"

namespace brisvana::revenue_grid {

std::vector<Line> lines(const std::vector<RevenueRow> &rows, bool grandTotal)
{
    std::vector<Line> out;
    const auto add = [&out](Line line) { out.push_back(std::move(line)); };
    qint32 subtotal = 0;
    qint64 total = 0;
    const RevenueRow *client = nullptr; // the first row of the open client
    const auto closeClient = [&] {
        add({Line::Kind::Subtotal, {}, {}, {}, subtotal});
        total += subtotal;
        subtotal = 0;
    };
    for (const RevenueRow &r : rows) {
        if (!client || r.nome != client->nome || r.localidade != client->localidade) {
            if (client) {
                closeClient();
                add({});
            }
            client = &r;
            add({Line::Kind::Client, r.nome, r.localidade, {}, 0});
        }
        add({Line::Kind::Device, {}, {}, r.sn, r.total});
        subtotal = addRounded(subtotal, r.total);
    }
    if (client) {
        closeClient();
        add({});
        add({});
        if (grandTotal) {
            add({Line::Kind::GrandTotal, {}, {}, {}, total});
            add({});
        }
    }
    add({});
    return out;
}

} // namespace brisvana::revenue_grid
