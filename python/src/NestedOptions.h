// The options of the methods whose options hold the sifting rules as
// `sifting` beside rows of their own (masked sifting, MEMD): the engine's
// checks name a field as C++ spells it ("sifting.ends", "frequencyFactor",
// "frequencies[1]"), and the Python face names it by its keyword; and the
// lists of reals among them (one mask frequency per mode).
#pragma once

#include "CallArguments.h"

#include <emd/OptionTable.h>
#include <emd/Options.h>

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

// ValueError "keyword must be rule, got value" for the engine's refusal of
// an option: a field after "sifting." by kSiftOptionTable's keyword, any
// other by that of its row in one of the tables, and a field with no row
// (a list's item, "frequencies[1]") as it is, the C++ names in the rule
// spelled as Python spells them.
[[noreturn]] void RejectAsKeyword(const emd::InvalidOption& e, const std::string& keyword);
template <typename... Tables>
[[noreturn]] void RejectByKeyword(const emd::InvalidOption& e, const Tables&... tables)
{
    const std::string sifting = "sifting.";
    const bool nested = e.Option().compare(0, sifting.size(), sifting) == 0;
    const std::string field = nested ? e.Option().substr(sifting.size()) : e.Option();
    std::string keyword = field;
    const auto lookIn = [&](const auto& table) {
        emd::ForEachOption(table, [&](const auto& row) {
            if (row.field == field)
                keyword = row.keyword;
        });
    };
    if (nested)
        lookIn(emd::kSiftOptionTable);
    else
        (lookIn(tables), ...);
    RejectAsKeyword(e, keyword);
}

// A list of reals: one real number, or a sequence (a numpy array) of them,
// each read as ReadReal reads it and named by its index ("frequencies[1]");
// none for None.
std::optional<std::vector<double>> ReadReals(const py::handle& value, const char* name);
