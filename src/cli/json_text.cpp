/*
 * Writes the conversions of one entry as JSON objects. The JsonRecords constructor prepares the
 * parts that stay the same for every amount, and objectOf joins them with the amount and the rows'
 * texts and values. The object comes back without a line end, which is left to the caller.
 */
#include "cli/json_text.hpp"

#include <algorithm>
#include <cstdio>

#include "cli/locale_text.hpp"
#include "cli/messages.hpp"
#include "cli/target_lookup.hpp"
#include "cli/value_text.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

std::string jsonString(std::string_view utf8) {
    std::string json = "\"";
    for (const char c : utf8) {
        // Unsigned, so that the bytes of a multi-byte UTF-8 character compare above 0x20 and pass
        // through unchanged even where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

JsonRecords::JsonRecords(const EntryRef& entry)
    : utf8_(Charset::Utf8),
      head_("{\"category\":" + jsonString(categoryName(entry.category)) +
            ",\"entry\":" + jsonString(entryName(entry, Charset::Utf8)) + ",\"amount\":") {
    for (const WindowRow& row : windowRowsOf(entry)) {
        units_.emplace_back(
            row.label,
            "{\"unit\":" +
                jsonString(utf8_(UnitCatalogue::entryName(row.label.category, row.label.entry))) +
                ",\"text\":");
    }
}

std::string JsonRecords::objectOf(std::string_view amount, std::span<const ResultRow> rows,
                                  bool plain) const {
    std::string json = head_ + jsonString(amount) + ",\"rows\":[";
    for (const ResultRow& row : rows) {
        // Rows are matched by label, not position, so a single target row finds its unit as well.
        const auto unit = std::find_if(units_.begin(), units_.end(),
                                       [&](const auto& u) { return u.first == row.label; });
        json += &row == rows.data() ? "" : ",";
        json += unit == units_.end() ? "{\"unit\":null,\"text\":" : unit->second;
        json += jsonString(utf8_(plain ? plainText(row.text) : row.text));
        // The number is read from the window's own text, whether or not plain is set.
        json += ",\"value\":" + jsonNumber(row.label, row.text).value_or("null") + "}";
    }
    return json + "]}";
}

}  // namespace mensurator::cli
