// In-process window tests: Qt's offscreen platform, errors collected instead
// of shown in a box.
#include "OffscreenSession.h"
#include "ParameterFields.h"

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
    texts.emplace_back("eModeNo", Form->eModeNo->Text());
    for (const char* name : kParameterFields)
        texts.emplace_back(name, static_cast<TEdit*>(Form->FindComponent(name))->Text());
    return texts;
}
