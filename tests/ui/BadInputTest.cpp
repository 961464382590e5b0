// Text that does not convert: the error box names it, the action stops where
// the text was read, and what was done before stays done.
#include "OffscreenSession.h"

#include "engine/Hht.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Snapshot {
    std::vector<double> X, Y, SourceY, SplineY;
    std::string Count;
    const HHT* Decomposition;
};

class BadInput : public WindowTest {
protected:
    TEdit* Field(const std::string& name) { return static_cast<TEdit*>(Form->FindComponent(name)); }

    Snapshot Take() const
    {
        Snapshot s{{Form->X, Form->X + 2000}, {Form->Y, Form->Y + 2000}, {}, {},
                   Form->lModesQty->Caption(), Form->Decomposition};
        for (int i = 0; i < Form->SourceSeries->Count(); ++i)
            s.SourceY.push_back(Form->SourceSeries->YValue(i));
        for (int i = 0; i < Form->SplineSeries->Count(); ++i)
            s.SplineY.push_back(Form->SplineSeries->YValue(i));
        return s;
    }

    // A signal, its decomposition and mode 0 on the chart.
    void ShowAModeOfASignal()
    {
        Form->bGenerate->Click();
        Form->bCalculate->Click();
        Form->bGraph->Click();
        ASSERT_TRUE(Errors.empty());
        ASSERT_EQ(Form->SplineSeries->Count(), 2000);
    }
};

TEST_F(BadInput, GenerateReadsAmplitudeAndFrequencyOfEachComponentThenTheJitters)
{
    const std::vector<std::string> order = {
        "eAmp1",  "eFr1",  "eAmp2",  "eFr2",  "eAmp3",  "eFr3",  "eAmp4",  "eFr4",  "eAmp5",  "eFr5",
        "eAmp6",  "eFr6",  "eAmp7",  "eFr7",  "eKAmp1", "eKPh1", "eKAmp2", "eKPh2", "eKAmp3", "eKPh3",
        "eKAmp4", "eKPh4", "eKAmp5", "eKPh5", "eKAmp6", "eKPh6", "eKAmp7", "eKPh7"};
    for (const std::string& name : order)
        Field(name)->SetText("bad " + name);
    // Each click fails on the first field still bad, which is then mended.
    for (const std::string& name : order) {
        Form->bGenerate->Click();
        ASSERT_FALSE(Errors.empty());
        EXPECT_EQ(Errors.back(), "'bad " + name + "' is not a valid number");
        Field(name)->SetText("1");
    }
    Errors.clear();
    Form->bGenerate->Click();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Form->SourceSeries->Count(), 2000);
}

struct BadField {
    const char* Name;
    const char* Text;
};

void PrintTo(const BadField& field, std::ostream* out)
{
    *out << field.Name << " '" << field.Text << "'";
}

class BadParameter : public BadInput, public testing::WithParamInterface<BadField> {};

TEST_P(BadParameter, LeavesTheOldSignalAndBothLinesButNotTheDecomposition)
{
    ShowAModeOfASignal();
    const Snapshot before = Take();
    Field(GetParam().Name)->SetText(GetParam().Text);

    Form->bGenerate->Click();

    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "'" + std::string(GetParam().Text) + "' is not a valid number");
    const Snapshot after = Take();
    EXPECT_EQ(Form->Decomposition, nullptr);
    EXPECT_EQ(after.Count, "");
    EXPECT_EQ(Form->N, 2000);
    EXPECT_EQ(after.X, before.X);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_EQ(after.SourceY, before.SourceY);
    EXPECT_EQ(after.SplineY, before.SplineY);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfField, BadParameter,
    testing::Values(BadField{"eFr1", "abc"}, BadField{"eFr7", "1,5"}, BadField{"eAmp3", ""},
                    BadField{"eAmp6", "1e999"}, BadField{"eKPh2", "nan"},
                    BadField{"eKPh7", "0.01x"}, BadField{"eKAmp1", "inf"},
                    BadField{"eKAmp7", "   "}));

TEST_F(BadInput, FailedFirstGenerateLeavesZerosAndEmptyLines)
{
    Field("eFr4")->SetText("x");
    Form->bGenerate->Click();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Form->N, 2000);
    const Snapshot after = Take();
    EXPECT_EQ(after.X, std::vector<double>(2000, 0.0));
    EXPECT_EQ(after.Y, std::vector<double>(2000, 0.0));
    EXPECT_TRUE(after.SourceY.empty());
    EXPECT_TRUE(after.SplineY.empty());
    // The window goes on: 2000 equal samples have no modes.
    Form->bCalculate->Click();
    EXPECT_EQ(Form->lModesQty->Caption(), "0 мод");
    EXPECT_EQ(Errors.size(), 1u);
}

class BadModeNumber : public BadInput, public testing::WithParamInterface<const char*> {};

TEST_P(BadModeNumber, ChangesNothing)
{
    ShowAModeOfASignal();
    const Snapshot before = Take();
    Form->eModeNo->SetText(GetParam());

    Form->bGraph->Click();

    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "'" + std::string(GetParam()) + "' is not a valid integer value");
    const Snapshot after = Take();
    EXPECT_EQ(after.SplineY, before.SplineY);
    EXPECT_EQ(after.SourceY, before.SourceY);
    EXPECT_EQ(after.Count, before.Count);
    EXPECT_EQ(after.Decomposition, before.Decomposition);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadModeNumber,
                         testing::Values("", "abc", "1.5", "1e1", "0x1", "99999999999", "2 3"));

} // namespace
