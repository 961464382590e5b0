// Text that does not convert: the error box names it, the action stops where
// the text was read, and what was done before stays done.
#include "OffscreenSession.h"

#include "engine/Hht.h"

#include <ostream>
#include <string>
#include <tuple>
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

// Every kind of parameter field against the texts people are likely to type:
// each is either taken as a number, and the signal is made, or refused with
// the state a failure at that field leaves.
struct TypedText {
    const char* Text;
    bool IsNumber;
};

const std::string kLongNumber(300, '7');

class TypedParameter : public BadInput,
                       public testing::WithParamInterface<std::tuple<const char*, TypedText>> {};

TEST_P(TypedParameter, IsTakenOrRefusedWithTheStateLeftAsItWas)
{
    const auto [field, typed] = GetParam();
    ShowAModeOfASignal();
    const Snapshot before = Take();
    Field(field)->SetText(typed.Text);

    Form->bGenerate->Click();

    EXPECT_EQ(Form->Decomposition, nullptr);
    EXPECT_EQ(Form->lModesQty->Caption(), "");
    EXPECT_EQ(Form->N, 2000);
    const Snapshot after = Take();
    if (typed.IsNumber) {
        EXPECT_TRUE(Errors.empty());
        EXPECT_EQ(after.SourceY.size(), 2000u);
        EXPECT_NE(after.Y, before.Y);
        EXPECT_TRUE(after.SplineY.empty());
    } else {
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], "'" + std::string(typed.Text) + "' is not a valid number");
        EXPECT_EQ(after.Y, before.Y);
        EXPECT_EQ(after.SourceY, before.SourceY);
        EXPECT_EQ(after.SplineY, before.SplineY);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FieldKindsAndTexts, TypedParameter,
    testing::Combine(testing::Values("eFr3", "eAmp4", "eKPh5", "eKAmp6"),
                     testing::Values(TypedText{"", false}, TypedText{"  ", false},
                                     TypedText{"abc", false}, TypedText{"1,5", false},
                                     TypedText{"nan", false}, TypedText{"inf", false},
                                     TypedText{"1e999", false}, TypedText{"10 mm", false},
                                     TypedText{"-0", true}, TypedText{kLongNumber.c_str(), true})));

// Amplitudes near the largest double overflow the signal's sums and energies;
// the window still decomposes whatever comes out and reports a count.
TEST_F(BadInput, LargestAmplitudesStillDecompose)
{
    for (const char* name : {"eAmp1", "eAmp2", "eAmp3", "eAmp4", "eAmp5", "eAmp6", "eAmp7"})
        Field(name)->SetText("1e308");
    Form->bGenerate->Click();
    Form->bCalculate->Click();
    Form->bGraph->Click();

    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Form->Decomposition, nullptr);
    EXPECT_LE(Form->Decomposition->ModesQty, 100);
    EXPECT_EQ(Form->lModesQty->Caption(), std::to_string(Form->Decomposition->ModesQty) + " мод");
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
                         testing::Values("", "  ", "abc", "1,5", "nan", "inf", "1.5", "1e1", "1e999",
                                         "0x1", "99999999999", "2 3", "0 mm", kLongNumber.c_str()));

// "-0" is a number: mode 0.
TEST_F(BadInput, NegativeZeroModeNumberIsModeZero)
{
    ShowAModeOfASignal();
    Form->eModeNo->SetText("-0");
    Form->bGraph->Click();
    EXPECT_TRUE(Errors.empty());
    ASSERT_EQ(Form->SplineSeries->Count(), 2000);
    EXPECT_EQ(Form->SplineSeries->YValue(7), Form->Decomposition->Modes[0][7]);
}

} // namespace
