// In-process window tests: the main window on Qt's offscreen platform, errors
// collected instead of shown in a box.
#include "WindowTest.h"
#include "ParameterFields.h"

#include "platform/Application.h"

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
