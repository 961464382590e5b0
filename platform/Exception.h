// The one error type of the window: a message for the person at the screen.
#pragma once

#include <exception>
#include <string>

// Raised by the conversions when a text is not a number, and by anything else
// that must end the current action. The application object shows Message in
// its standard error box (see TApplication).
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}

    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};
