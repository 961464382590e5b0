// The one description of the library's options: for each options struct a
// table with a row per option, holding its C++ field, its Python keyword, its
// range (in words, and as a test), its one-line meaning and, where it is the
// parameter of one rule, when it applies; the field gives the type and a
// default-made struct the default. The range checks and their InvalidOption
// messages, the names of the choices both ways, the Python module's keyword
// readers and the options it gives back, the defaults of its docstrings, its
// type stubs and the README's option tables are made from these rows, so
// that a new option is its field, its rule and one row.
//
// The tables are tuples of rows of different field types: ForEachOption
// visits them in order, each row with its own type.
#pragma once

#include <emd/Export.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

// What a check of the options throws: std::invalid_argument whose message is
// "<option> must be <rule>, got <value>", with each part kept apart so that
// another face can name the option in its own words.
class InvalidOption : public std::invalid_argument {
public:
    InvalidOption(std::string option, std::string rule, std::string got);

    const std::string& Option() const { return option_; } // as the C++ field is named
    const std::string& Rule() const { return rule_; }
    const std::string& Got() const { return got_; }

private:
    std::string option_;
    std::string rule_;
    std::string got_;
};

// The names the values of an enumeration of the options go by (as the
// Python module spells them), one entry per value: each enumeration
// specializes Names with `static constexpr ChoiceName<Choice> list[]`, and
// its own C++ name as `static constexpr std::string_view type`.
template <typename Choice>
struct ChoiceName {
    Choice choice;
    std::string_view name;
};

template <typename Choice>
struct Names;

// A value's name; empty for a value outside the enumeration (one cast from
// an int).
template <typename Choice>
std::string_view Name(Choice choice)
{
    for (const ChoiceName<Choice>& entry : Names<Choice>::list)
        if (entry.choice == choice)
            return entry.name;
    return {};
}

// The value a name stands for; none for an unknown name.
template <typename Choice>
std::optional<Choice> ChoiceNamed(std::string_view name)
{
    for (const ChoiceName<Choice>& entry : Names<Choice>::list)
        if (entry.name == name)
            return entry.choice;
    return std::nullopt;
}

// When an option means something: always (no test), or where `holds` does,
// as `text` says ("stop='ratio'", "modes is None"); `now` says what the
// options hold instead where it does not ("stop='sd'", "modes=4").
template <typename Options>
struct Condition {
    bool (*holds)(const Options&) = nullptr;
    std::string_view text;
    std::string (*now)(const Options&) = nullptr;
};

// One row: the field it describes, its C++ name (also the name InvalidOption
// gives), its Python keyword, its range in words ("at least 1"; empty for
// any value) and as a test (null for any value), its meaning in one line,
// and when it applies.
template <typename Options, typename Field>
struct OptionRow {
    using Struct = Options;
    using Type = Field;

    Field Options::*member;
    std::string_view field;
    std::string_view keyword;
    std::string_view rule;
    bool (*accepts)(const Field&);
    std::string_view meaning;
    Condition<Options> only = {};

    bool Applies(const Options& options) const { return only.holds == nullptr || only.holds(options); }
};

// Visits the rows of a table in order.
template <typename Table, typename Visit>
void ForEachOption(const Table& table, Visit&& visit)
{
    std::apply([&](const auto&... row) { (visit(row), ...); }, table);
}

// The text of a value, as messages, docstrings and the README give it: a
// double as Python writes a float ("0.0015", "1e-13", "inf"), an integer in
// decimals, a choice by its name, an empty optional as "None". A type of its
// own (a struct of several values) gives its own ValueText beside it.
std::string ValueText(double value);
template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
std::string ValueText(Integer value)
{
    return std::to_string(value);
}
template <typename Choice, typename = std::enable_if_t<std::is_enum_v<Choice>>, typename = void>
std::string ValueText(Choice choice)
{
    const std::string_view name = Name(choice);
    return name.empty() ? std::to_string(static_cast<int>(choice)) : std::string(name);
}
template <typename Value>
std::string ValueText(const std::optional<Value>& value)
{
    return value ? ValueText(*value) : std::string("None");
}

// Throws InvalidOption (named by the row's field) for the first option of
// `options` that the rows of `table` do not accept.
template <typename Options, typename Table>
void CheckOptions(const Table& table, const Options& options)
{
    ForEachOption(table, [&](const auto& row) {
        const auto& value = options.*(row.member);
        if (row.accepts != nullptr && !row.accepts(value))
            throw InvalidOption(std::string(row.field), std::string(row.rule), ValueText(value));
    });
}

// The ranges the rows share.
namespace ranges {
bool NotNegative(const double& value);       // "0 or more" (NaN is not)
bool FiniteNotNegative(const double& value); // "finite and 0 or more"
bool AtLeastOne(const std::size_t& value);   // "at least 1"
bool NoneOrAtLeastOne(const std::optional<std::size_t>& value);
template <typename Choice>
bool Named(const Choice& choice)
{
    return !Name(choice).empty();
}
} // namespace ranges

// The row of an option whose values are an enumeration's, any of them.
template <typename Options, typename Choice>
constexpr OptionRow<Options, Choice> ChoiceRow(Choice Options::*member, std::string_view field,
                                               std::string_view keyword, std::string_view meaning)
{
    return {member, field, keyword, "one of its enumerators", &ranges::Named<Choice>, meaning};
}

// A row as plain text, for what shows or prints the options without their
// types (a window's tooltips, documentation): the C++ type's name, the
// default's text and the names of the choices.
struct OptionDescription {
    std::string field;
    std::string keyword;
    std::string type;
    std::string rule;
    std::string defaultText;
    std::string meaning;
    std::string appliesWhen; // empty: always
    std::vector<std::string> names;
};

// The C++ name of a field's type; each type of the options gives its own,
// an enumeration through its Names.
template <typename Field, typename = void>
struct TypeName;
template <typename Choice>
struct TypeName<Choice, std::enable_if_t<std::is_enum_v<Choice>>> {
    static constexpr std::string_view text = Names<Choice>::type;
};
template <>
struct TypeName<double> {
    static constexpr std::string_view text = "double";
};
template <>
struct TypeName<std::size_t> {
    static constexpr std::string_view text = "std::size_t";
};
template <>
struct TypeName<std::int64_t> {
    static constexpr std::string_view text = "std::int64_t";
};
template <>
struct TypeName<std::optional<std::size_t>> {
    static constexpr std::string_view text = "std::optional<std::size_t>";
};

template <typename Options, typename Table>
std::vector<OptionDescription> Describe(const Table& table, const Options& defaults = Options{})
{
    std::vector<OptionDescription> rows;
    ForEachOption(table, [&](const auto& row) {
        using Field = typename std::decay_t<decltype(row)>::Type;
        OptionDescription d;
        d.field = row.field;
        d.keyword = row.keyword;
        d.type = TypeName<Field>::text;
        d.rule = row.rule;
        d.defaultText = ValueText(defaults.*(row.member));
        d.meaning = row.meaning;
        d.appliesWhen = row.only.text;
        if constexpr (std::is_enum_v<Field>) {
            for (const ChoiceName<Field>& entry : Names<Field>::list)
                d.names.emplace_back(entry.name);
        }
        rows.push_back(std::move(d));
    });
    return rows;
}

} // namespace emd

EMD_EXPORT_END
