// Each keyword is written only where it differs from the module's default,
// which is the library's: the lines stay as short as the settings allow.
#include "explorer/analysis/PythonLines.h"

#include "explorer/data/Csv.h"

#include <emd/Options.h>

#include <string>
#include <vector>

namespace explorer {

namespace {

std::string Number(double value)
{
    return ShortestDecimal(value);
}

void AddKeyword(std::vector<std::string>& keywords, const std::string& name, const std::string& value)
{
    keywords.push_back(name + "=" + value);
}

std::string Quoted(std::string_view name)
{
    return PythonString(std::string(name));
}

std::vector<std::string> SiftingKeywords(const emd::SiftOptions& o, bool ensemble)
{
    const emd::SiftOptions d;
    std::vector<std::string> k;
    if (o.stop != d.stop)
        AddKeyword(k, "stop", Quoted(emd::Name(o.stop)));
    switch (o.stop) {
    case emd::StopRule::EnergyRatio:
        if (o.threshold != d.threshold)
            AddKeyword(k, "threshold", Number(o.threshold));
        break;
    case emd::StopRule::StandardDeviation:
        if (o.sd != d.sd)
            AddKeyword(k, "sd", Number(o.sd));
        break;
    case emd::StopRule::SNumber:
        if (o.sNumber != d.sNumber)
            AddKeyword(k, "s_number", std::to_string(o.sNumber));
        break;
    case emd::StopRule::FixedPasses:
        if (o.fixedPasses != d.fixedPasses)
            AddKeyword(k, "fixed_passes", std::to_string(o.fixedPasses));
        break;
    case emd::StopRule::Rilling:
        if (o.rilling.theta1 != d.rilling.theta1 || o.rilling.theta2 != d.rilling.theta2 ||
            o.rilling.alpha != d.rilling.alpha) {
            AddKeyword(k, "rilling",
                       "(" + Number(o.rilling.theta1) + ", " + Number(o.rilling.theta2) + ", " +
                           Number(o.rilling.alpha) + ")");
        }
        break;
    }
    if (o.maxPasses != d.maxPasses)
        AddKeyword(k, "max_passes", std::to_string(o.maxPasses));
    if (o.minExtrema != d.minExtrema)
        AddKeyword(k, "min_extrema", std::to_string(o.minExtrema));
    if (!ensemble && o.maxModes != d.maxModes)
        AddKeyword(k, "max_modes", std::to_string(o.maxModes));
    if (o.modes)
        AddKeyword(k, "modes", std::to_string(*o.modes));
    if (o.ends != d.ends)
        AddKeyword(k, "ends", Quoted(emd::Name(o.ends)));
    if (o.spline != d.spline)
        AddKeyword(k, "spline", Quoted(emd::Name(o.spline)));
    if (o.flatStep != d.flatStep)
        AddKeyword(k, "flat_step", Quoted(emd::Name(o.flatStep)));
    if (o.plateaus != d.plateaus)
        AddKeyword(k, "plateaus", Quoted(emd::Name(o.plateaus)));
    return k;
}

std::string Call(const std::string& function, const std::vector<std::string>& arguments)
{
    std::string line = function + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        line += (i == 0 ? "" : ", ") + arguments[i];
    return line + ")";
}

std::string TimeFromRate(const SignalOrigin& origin)
{
    return "x = np.arange(len(y)) / " + Number(origin.rate) + "\n";
}

// After the lines that read a file into an array (or a .mat file's dict of
// them), the lines that take y and x out of it.
std::string ArrayLines(const std::string& reading, const std::string& data, const SignalOrigin& origin)
{
    const auto pick = [&](const std::string& variable, const std::string& index) {
        return variable.empty() ? data + index : data + "[" + PythonString(variable) + "]" + index;
    };
    std::string lines = reading + "y = " + pick(origin.valueVariable, origin.valueIndex) + "\n";
    if (origin.timeIndex)
        return lines + "x = " + pick(origin.timeVariable, *origin.timeIndex) + "\n";
    return lines + TimeFromRate(origin);
}

// The lines that set y and x.
std::string ReadLines(const Signal& signal)
{
    const SignalOrigin& origin = signal.origin;
    const std::string path = PythonString(origin.path);
    std::string lines;
    switch (origin.source) {
    case SignalSource::TestSignal:
        return "x, y = emd_workbench.test_signal(emd_workbench.DEFAULT_COMPONENTS, seed=1)\n";
    case SignalSource::MainWindow:
        return "# The main window's signal, as the Explorer exports it (Export > Modes as CSV)\n"
               "x, y = np.loadtxt(\"modes.csv\", delimiter=\",\", skiprows=1, usecols=(0, 1), unpack=True)\n";
    case SignalSource::File:
        break;
    }
    switch (origin.format) {
    case FileFormat::TextTable: {
        std::vector<std::string> common{path};
        if (origin.text.delimiter != ' ')
            common.push_back("delimiter=" + PythonString(std::string(1, origin.text.delimiter)));
        if (origin.text.headerLine > 0)
            common.push_back("skiprows=" + std::to_string(origin.text.headerLine));
        std::vector<std::string> value = common;
        value.push_back("usecols=" + origin.valueIndex);
        lines += "y = " + Call("np.loadtxt", value) + "\n";
        if (origin.timeIndex) {
            std::vector<std::string> time = common;
            time.push_back("usecols=" + *origin.timeIndex);
            lines += "x = " + Call("np.loadtxt", time) + "\n";
            return lines;
        }
        return lines + TimeFromRate(origin);
    }
    case FileFormat::Npy:
        return ArrayLines("data = np.load(" + path + ")\n", "data", origin);
    case FileFormat::Audio:
        return ArrayLines("import soundfile\ndata, rate = soundfile.read(" + path + ")\n", "data", origin);
    case FileFormat::Mat:
        return ArrayLines("from scipy.io import loadmat\ndata = loadmat(" + path + ")\n", "data", origin);
    }
    return lines;
}

std::string SpectrumLines(const SpectrumSettings& spectrum, std::size_t samples)
{
    std::string modes = "result.modes";
    if (!spectrum.modes.empty()) {
        modes += "[[";
        for (std::size_t i = 0; i < spectrum.modes.size(); ++i)
            modes += (i == 0 ? "" : ", ") + std::to_string(spectrum.modes[i]);
        modes += "]]";
    }
    std::vector<std::string> arguments{modes, "x"};
    arguments.push_back("frequencies=(None, None, " + std::to_string(spectrum.frequencyBins) + ")");
    if (spectrum.logarithmic)
        arguments.push_back("log=True");
    const emd::SpectrumOptions options = SpectrumOptionsOf(spectrum, samples);
    if (options.timeBins.count)
        arguments.push_back("time_bins=" + std::to_string(*options.timeBins.count));
    if (spectrum.method != emd::FrequencyMethod::Hilbert)
        arguments.push_back("method=" + PythonString(MethodName(spectrum.method)));
    // The marginal spectrum sums the same cells in the same order: it takes
    // the same bins.
    return "spectrum, time_edges, frequency_edges = " + Call("emd_workbench.hilbert_huang", arguments) + "\n" +
           "marginal, edges = " + Call("emd_workbench.marginal_spectrum", arguments) + "\n";
}

} // namespace

std::string PythonString(const std::string& text)
{
    std::string literal = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            literal.push_back('\\');
        if (c == '\n') {
            literal += "\\n";
            continue;
        }
        literal.push_back(c);
    }
    return literal + "\"";
}

std::string PythonLines(const Signal& signal, const RunSettings& settings,
                        const std::optional<SpectrumSettings>& spectrum)
{
    std::string lines = "import numpy as np\nimport emd_workbench\n\n" + ReadLines(signal);
    const bool ensemble = settings.method != Method::Emd;
    std::vector<std::string> arguments{"y", "x"};
    if (ensemble) {
        if (settings.members != emd::kDefaultMembers)
            AddKeyword(arguments, "members", std::to_string(settings.members));
        if (settings.noise != emd::kDefaultNoise)
            AddKeyword(arguments, "noise", Number(settings.noise));
        if (settings.seed != 0)
            AddKeyword(arguments, "seed", std::to_string(settings.seed));
    }
    for (const std::string& keyword : SiftingKeywords(settings.sifting, ensemble))
        arguments.push_back(keyword);
    const char* function = settings.method == Method::Emd    ? "emd_workbench.decompose"
                           : settings.method == Method::Eemd ? "emd_workbench.eemd"
                                                             : "emd_workbench.ceemdan";
    lines += "result = " + Call(function, arguments) + "\n";
    if (spectrum)
        lines += SpectrumLines(*spectrum, signal.x.size());
    return lines;
}

} // namespace explorer
