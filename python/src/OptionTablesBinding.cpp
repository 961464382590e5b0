#include "OptionTablesBinding.h"

#include "OptionKeywords.h"

#include <emd/Ensemble.h>
#include <emd/Masked.h>
#include <emd/Multivariate.h>
#include <emd/OptionTable.h>
#include <emd/Options.h>

#include <optional>
#include <string>
#include <type_traits>

namespace {

// How the stubs annotate a field's keyword; "choice" for a name of the
// enumeration.
template <typename Field>
const char* PythonType()
{
    if constexpr (std::is_same_v<Field, double>)
        return "float";
    else if constexpr (std::is_same_v<Field, std::optional<std::size_t>>)
        return "Optional[int]";
    else if constexpr (std::is_same_v<Field, emd::RillingThresholds>)
        return "Tuple[float, float, float]";
    else if constexpr (std::is_enum_v<Field>)
        return "choice";
    else
        return "int";
}

// One dict per row. `presets`, a list of (name, options), adds each preset's
// value under its name.
template <typename Table, typename Options>
py::list Rows(const Table& table, const Options& defaults, const std::vector<std::pair<const char*, Options>>& presets)
{
    py::list rows;
    emd::ForEachOption(table, [&](const auto& row) {
        using Field = typename std::decay_t<decltype(row)>::Type;
        py::dict d;
        d["keyword"] = std::string(row.keyword);
        d["field"] = std::string(row.field);
        d["type"] = std::string(emd::TypeName<Field>::text);
        d["python_type"] = PythonType<Field>();
        d["default"] = KeywordValue(defaults.*(row.member));
        d["rule"] = std::string(row.rule);
        d["meaning"] = std::string(row.meaning);
        d["applies_when"] = std::string(row.only.text);
        py::list names;
        if constexpr (std::is_enum_v<Field>) {
            for (const emd::ChoiceName<Field>& entry : emd::Names<Field>::list)
                names.append(std::string(entry.name));
        }
        d["names"] = names;
        // A preset's value, or None where the option plays no part in it.
        for (const auto& [name, preset] : presets)
            d[name] = row.Applies(preset) ? KeywordValue(preset.*(row.member)) : py::object(py::none());
        rows.append(d);
    });
    return rows;
}

} // namespace

void BindOptionTables(py::module_& m)
{
    m.def(
        "_option_tables",
        [] {
            py::dict tables;
            // libeemd's mode count depends on the length: two lengths show how.
            tables["sifting"] = Rows(emd::kSiftOptionTable, emd::SiftOptions{},
                                     {{"window", emd::WindowOptions()},
                                      {"libeemd_1024", emd::LibeemdOptions(1024)},
                                      {"libeemd_4096", emd::LibeemdOptions(4096)}});
            tables["ensemble"] = Rows(emd::kEnsembleOptionTable, emd::EnsembleOptions{}, {});
            tables["masking"] = Rows(emd::kMaskOptionTable, emd::MaskOptions{}, {});
            tables["iterated masking"] = Rows(emd::kIteratedMaskOptionTable, emd::IteratedMaskOptions{}, {});
            tables["multivariate"] = Rows(emd::kMemdOptionTable, emd::MemdOptions{}, {});
            return tables;
        },
        "_option_tables()\n--\n\nEvery option table of the module, a list of dicts per table, as the tool "
        "that writes the type stubs and the README's option lists reads them.");
}
