/*
 * Decides whether the program answers in the terminal or opens its window. ReadCommandLine only
 * turns arguments into a request, printing and opening nothing; AnswerCommandLine carries the
 * request out and returns an exit code, or nothing when the window should open. FilesToOpen
 * belongs to that last case and picks the file names out of the arguments again by its own,
 * simpler rules.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cmath>
#include <cstdio>

#include "app/Headless.h"
#include "app/MonitorApplication.h"

namespace {

// The options Qt itself reads (QGuiApplication's and QApplication's), taken
// out of the arguments when the application starts: not ours to refuse.
bool IsQtsOwnOption(const QString& name)
{
    // Names stand here without dashes, as unknownOptionNames() gives them, and must match whole
    // and in case: "style" passes, "Style" is refused.
    static const QStringList qts = { QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("reverse"), QStringLiteral("session"), QStringLiteral("display"),
        QStringLiteral("geometry"), QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("widgetcount"),
        QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("fontengine"),
        QStringLiteral("dialogs"), QStringLiteral("testability") };
    return qts.contains(name);
}

} // namespace

// The checks run in order and the first that applies decides: "--help --bogus" shows the help, and
// only without --help or --version is the unknown option refused. With none of the options the
// request keeps its default, What::Window. FILE arguments are not looked at here.
CommandLineRequest ReadCommandLine(const QStringList& arguments)
{
    const VersionRecord& version = MonitorApplication::Version();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orvelle MIDI Monitor: shows every message that arrives from every MIDI input."));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show these options and quit."));
    const QCommandLineOption showVersion({ QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Show the version and quit."));
    const QCommandLineOption print(QStringLiteral("print"),
        QStringLiteral("Write the rows of a capture file (.kcap), a MIDI file or a SysEx file to standard output, tab-separated, as Save Rows does, and quit."),
        QStringLiteral("FILE"));
    const QCommandLineOption timeOfDay(QStringLiteral("time-of-day"),
        QStringLiteral("With --print: begin each line with the message's time of day (capture files only)."));
    const QCommandLineOption capture(QStringLiteral("capture"),
        QStringLiteral("Capture every MIDI input into a new capture file, without a window, until interrupted (Ctrl+C, SIGTERM)."),
        QStringLiteral("FILE"));
    const QCommandLineOption duration(QStringLiteral("duration"), QStringLiteral("With --capture: end after this many seconds."),
        QStringLiteral("SECONDS"));
    for (const QCommandLineOption* option : { &help, &showVersion, &print, &timeOfDay, &capture, &duration })
        parser.addOption(*option);
    parser.addPositionalArgument(QStringLiteral("FILE"),
        QStringLiteral("Capture files (.kcap), MIDI files (.mid) and SysEx files (.syx) to open, each in a window of its own."),
        QStringLiteral("[FILE…]"));
    // "-platform" is one option, as Qt reads it, not seven letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() only records what it finds, where process() would print and end the program by
    // itself. Its result is left unread because it is false for an option of Qt's too, such as
    // "-style", which has to pass; unknown names and missing values are judged below.
    parser.parse(arguments);

    CommandLineRequest request;
    // Overwrites a kind already chosen: when --duration has a bad value, `what` is Capture by then
    // and becomes Wrong.
    const auto wrong = [&request](const QString& sentence) {
        request.what = CommandLineRequest::What::Wrong;
        request.wrong = sentence;
        return request;
    };
    if (parser.isSet(help)) {
        request.what = CommandLineRequest::What::Help;
        // Without an application object Qt writes this placeholder in the usage line, since it has
        // no arguments to take the program's name from.
        request.helpText = parser.helpText().replace(QStringLiteral("<executable_name>"), version.applicationName);
        return request;
    }
    if (parser.isSet(showVersion)) {
        request.what = CommandLineRequest::What::Version;
        return request;
    }
    // The message shows one dash for a one-letter name and two for a longer one: "-x" is named as
    // -x, and "-bogus", typed with one dash, as --bogus.
    for (const QString& name : parser.unknownOptionNames()) {
        if (!IsQtsOwnOption(name))
            return wrong(QStringLiteral("There is no option %1%2.").arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
    }
    // Has to come before the branches below, where --print is tested first and would silently win
    // over --capture.
    if (parser.isSet(print) && parser.isSet(capture))
        return wrong(QStringLiteral("--print and --capture cannot go together."));
    if (parser.isSet(timeOfDay) && !parser.isSet(print))
        return wrong(QStringLiteral("--time-of-day goes with --print."));
    if (parser.isSet(duration) && !parser.isSet(capture))
        return wrong(QStringLiteral("--duration goes with --capture."));
    if (parser.isSet(print)) {
        request.what = CommandLineRequest::What::Print;
        request.file = parser.value(print);
        request.timeOfDay = parser.isSet(timeOfDay);
    } else if (parser.isSet(capture)) {
        request.what = CommandLineRequest::What::Capture;
        request.file = parser.value(capture);
        if (parser.isSet(duration)) {
            bool number = false;
            // A value left out reads as an empty text, which is no number. "nan" does convert, but
            // fails every comparison, so the test is written as !(seconds > 0), which refuses it,
            // and not as seconds <= 0, which would let it through.
            const double seconds = parser.value(duration).toDouble(&number);
            // Up to a year: a value beyond what a timer holds is a slip.
            if (!number || !(seconds > 0) || seconds > 365.0 * 24 * 3600)
                return wrong(QStringLiteral("--duration takes a number of seconds, more than 0 (given: %1).").arg(parser.value(duration)));
            request.durationMs = static_cast<int>(std::lround(seconds * 1000));
        }
    }
    // "--print" as the last word counts as set but has an empty value, and is caught here. A
    // Window request has no file of its own and passes; Help and Version have returned already.
    if (request.what != CommandLineRequest::What::Window && request.file.isEmpty())
        return wrong(QStringLiteral("A file name is missing."));
    return request;
}

std::optional<int> AnswerCommandLine(int& argc, char** argv)
{
    // Built by hand because QCoreApplication::arguments() needs an application object. The name
    // and version setters below are static and need none either.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const VersionRecord& version = MonitorApplication::Version();
    QCoreApplication::setApplicationName(version.applicationName);
    QCoreApplication::setApplicationVersion(version.versionText);

    const CommandLineRequest request = ReadCommandLine(arguments);
    // There is no default case, so that a compiler can warn when a new What is not handled. Wrong
    // leaves the switch for the message below, which goes to standard error and keeps standard
    // output empty.
    switch (request.what) {
    case CommandLineRequest::What::Window:
        return std::nullopt;
    case CommandLineRequest::What::Help:
        std::fputs(qPrintable(request.helpText), stdout);
        return 0;
    case CommandLineRequest::What::Version:
        std::printf("%s %s\n", qPrintable(version.applicationName), qPrintable(version.versionText));
        return 0;
    case CommandLineRequest::What::Print:
        return PrintRows(argc, argv, request.file, request.timeOfDay);
    case CommandLineRequest::What::Capture:
        return CaptureWithoutWindow(argc, argv, request.file, request.durationMs);
    case CommandLineRequest::What::Wrong:
        break;
    }
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(version.applicationName), qPrintable(request.wrong),
        qPrintable(version.applicationName));
    return 2;
}

// Example: { prog, a.mid, -x, --, -b.mid } gives a.mid and -b.mid. The first entry is the
// program's name, so the list must still hold it. The value of an option is not told from a file:
// { prog, --print, a.kcap } would give a.kcap, so this is meant for a command line that asks for
// the window.
QStringList FilesToOpen(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        // Only the first "--" ends the options; a second one is taken as a file name.
        if (!optionsEnded && argument == QStringLiteral("--"))
            optionsEnded = true;
        else if (optionsEnded || !argument.startsWith(QLatin1Char('-')))
            files << argument;
    }
    return files;
}
