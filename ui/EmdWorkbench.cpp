// Start-up of the tool: one window, run until it is closed.
#include "ui/Main.h"

#include "platform/Application.h"
#include "platform/Exception.h"

int main()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
