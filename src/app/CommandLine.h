#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for. Anything it does not know is left to Qt
// (-platform, -style and the like) or is a file to open.
struct CommandLineRequest {
    enum class What {
        Window,  // the program's window (with FILEs to open)
        Help,    // --help: the options, on standard output
        Version, // --version
        Print,   // --print FILE [--time-of-day]: a capture's rows on standard output
        Capture, // --capture FILE [--duration SECONDS]: every input into FILE, no window
        Wrong,   // options that do not go together, or a value that is no value
    };
    What what = What::Window;
    QString file;                    // --print's or --capture's
    bool timeOfDay = false;          // --print: each line begins with its time of day
    std::optional<int> durationMs;   // --capture: ends after this long
    QString helpText;                // What::Help
    QString wrong;                   // What::Wrong: what is wrong, a sentence
};

CommandLineRequest ReadCommandLine(const QStringList& arguments);

// The command line: --help, --version, --print and --capture are answered
// here, before any window or display is needed. Returns the exit code when
// the program should end there (2: the command line is wrong), nothing
// when it should open its window.
std::optional<int> AnswerCommandLine(int& argc, char** argv);

// The files named on the command line, to be opened (`arguments` as the
// application holds them once Qt took its own options out; "--" ends the options).
QStringList FilesToOpen(const QStringList& arguments);
