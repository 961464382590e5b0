// In-process window tests: Qt's offscreen platform, errors collected instead
// of shown in a box.
#include "OffscreenSession.h"

#include "platform/Application.h"

#include <cstdlib>

void StartOffscreenSession()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
}

void WindowTest::SetUp()
{
    Application->OnException = [this](const Exception& exception) {
        Errors.push_back(exception.Message);
    };
    Form = std::make_unique<TForm1>();
}

void WindowTest::TearDown()
{
    Form.reset();
    Application->OnException = nullptr;
}

std::vector<std::pair<std::string, std::string>> WindowTest::FieldTexts() const
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* name :
         {"eModeNo", "eFr1", "eFr2", "eFr3", "eFr4", "eFr5", "eFr6", "eFr7", "eAmp1", "eAmp2",
          "eAmp3", "eAmp4", "eAmp5", "eAmp6", "eAmp7", "eKPh1", "eKPh2", "eKPh3", "eKPh4",
          "eKPh5", "eKPh6", "eKPh7", "eKAmp1", "eKAmp2", "eKAmp3", "eKAmp4", "eKAmp5",
          "eKAmp6", "eKAmp7"}) {
        texts.emplace_back(name, static_cast<TEdit*>(Form->FindComponent(name))->Text());
    }
    return texts;
}
