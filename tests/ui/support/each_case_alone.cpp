/*
 * The test program starts itself again, once with -datatags to learn its cases and then once per
 * case with that case's name as the argument. A child therefore has an argument, takes the
 * in-process path and starts no children of its own. The parent judges each child by how it ended.
 */
#include "support/each_case_alone.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTextStream>

namespace tamvelor::test {
namespace {

// "Class function tag" or "Class function" per line, as -datatags writes them.
QStringList listCases(const QString& program) {
    QProcess lister;
    lister.start(program, {QStringLiteral("-datatags")});
    lister.waitForFinished(60000);
    QStringList cases;
    const QStringList lines = QString::fromUtf8(lister.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A tagged row becomes function:tag, the form Qt Test accepts as an argument:
        // "TestAccessibility resultKeysNameTheCurrentLine Down, Down" gives
        // "resultKeysNameTheCurrentLine:Down, Down".
        if (words.size() == 2)
            cases.push_back(words[1]);
        else if (words.size() >= 3)
            cases.push_back(words[1] + QLatin1Char(':') + words.mid(2).join(QLatin1Char(' ')));
    }
    return cases;
}

} // namespace

int runEachCaseAlone(QObject& test, int argc, char** argv) {
    if (argc > 1)
        return QTest::qExec(&test, argc, argv);
    QTextStream out(stdout);
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList cases = listCases(program);
    // Without this check an empty list would return zero failures, which reads as success.
    if (cases.isEmpty()) {
        out << "FAIL!  : no cases listed by " << program << " -datatags\n";
        return 1;
    }
    int failed = 0;
    for (const QString& name : cases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(program, {name});
        const bool finished = child.waitForFinished(120000);
        // A crash, a nonzero exit code or two minutes without an end each count as a failure.
        const bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        out << (passed ? "PASS   : " : "FAIL!  : ") << name << " (alone)\n";
        if (!passed) {
            ++failed;
            out << QString::fromUtf8(child.readAll());
        }
        out.flush();
    }
    out << "Totals: " << cases.size() - failed << " passed, " << failed << " failed, each case in its own process\n";
    return failed;
}

} // namespace tamvelor::test
