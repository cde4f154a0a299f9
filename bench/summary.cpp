// bench-summary PEERS RESULT.json...: one table of every benchmark of the Google
// Benchmark JSON results, each beside its peer (from the peers file) and the ratio.
//
// Peers file: one pair a line, "name = peer name ; what the peer is"; '#' starts a
// comment. A benchmark may have several peers (a row each); one that is some pair's
// peer gets no row of its own unless it has peers itself.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMultiMap>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

struct Result {
    QString program;
    QString name;
    double ms = 0;
};

struct Peer {
    QString name;
    QString what;
};

double ToMs(double t, const QString& unit)
{
    if (unit == "ns")
        return t * 1e-6;
    if (unit == "us")
        return t * 1e-3;
    if (unit == "s")
        return t * 1e3;
    return t;
}

QString Time(double ms)
{
    if (ms >= 1000)
        return QString::number(ms / 1000, 'f', 2) + " s";
    if (ms >= 1)
        return QString::number(ms, 'f', ms >= 100 ? 0 : ms >= 10 ? 1 : 2) + " ms";
    if (ms >= 1e-3)
        return QString::number(ms * 1e3, 'f', ms * 1e3 >= 100 ? 0 : 1) + " us";
    return QString::number(ms * 1e6, 'f', 0) + " ns";
}

bool ReadPeers(const QString& path, QMultiMap<QString, Peer>& peers, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + ": " + f.errorString();
        return false;
    }
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        QString line = QString::fromUtf8(f.readLine());
        line = line.left(line.indexOf('#')).trimmed();
        if (line.isEmpty())
            continue;
        const int eq = line.indexOf(" = ");
        const int semi = line.indexOf(" ; ", eq + 1);
        if (eq <= 0 || semi <= eq) {
            error = QString("%1:%2: expected \"name = peer ; what\"").arg(path).arg(lineNo);
            return false;
        }
        peers.insert(line.left(eq).trimmed(),
                     {line.mid(eq + 3, semi - eq - 3).trimmed(), line.mid(semi + 3).trimmed()});
    }
    return true;
}

bool ReadResults(const QString& path, QList<Result>& results, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + ": " + f.errorString();
        return false;
    }
    const QByteArray text = f.readAll();
    if (text.trimmed().isEmpty())
        return true;   // a program whose benchmarks were all filtered out
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (doc.isNull() || !doc.isObject()) {
        error = path + ": " + (doc.isNull() ? parse.errorString() : QString("not a results object"));
        return false;
    }
    QString program = QFileInfo(path).completeBaseName();
    if (program.startsWith("bench_"))
        program = program.mid(6);
    for (const QJsonValue& v : doc.object().value("benchmarks").toArray()) {
        const QJsonObject b = v.toObject();
        if (b.value("run_type").toString("iteration") != "iteration" || b.contains("error_occurred"))
            continue;
        results.append({program, b.value("name").toString(),
                        ToMs(b.value("real_time").toDouble(), b.value("time_unit").toString("ns"))});
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench-summary PEERS RESULT.json...\n");
        return 2;
    }
    QString error;
    QMultiMap<QString, Peer> peers;
    QList<Result> results;
    bool ok = ReadPeers(args[0], peers, error);
    for (int i = 1; ok && i < args.size(); ++i)
        ok = ReadResults(args[i], results, error);
    if (!ok) {
        std::fprintf(stderr, "bench-summary: %s\n", qPrintable(error));
        return 1;
    }
    QMap<QString, double> byName;
    QSet<QString> asPeer;
    for (const Result& r : results)
        byName.insert(r.name, r.ms);
    for (const Peer& p : peers)
        asPeer.insert(p.name);

    QStringList rows[6];
    auto row = [&](QString a, QString b, QString c, QString d, QString e, QString f) {
        rows[0] << a; rows[1] << b; rows[2] << c; rows[3] << d; rows[4] << e; rows[5] << f;
    };
    row("program", "benchmark", "time", "peer", "peer time", "ratio");
    for (const Result& r : results) {
        const QList<Peer> mine = peers.values(r.name);
        if (asPeer.contains(r.name) && mine.isEmpty())
            continue;
        if (mine.isEmpty())
            row(r.program, r.name, Time(r.ms), "", "", "");
        // values() lists the last inserted first
        for (auto p = mine.crbegin(); p != mine.crend(); ++p) {
            const auto t = byName.constFind(p->name);
            if (t == byName.constEnd() || *t <= 0 || r.ms <= 0) {
                row(r.program, r.name, Time(r.ms), p->what + " (not run)", "", "");
                continue;
            }
            const double ratio = *t / r.ms;   // above 1: we are faster
            row(r.program, r.name, Time(r.ms), p->what, Time(*t),
                ratio >= 1 ? QString::number(ratio, 'f', 2) + "x faster"
                           : QString::number(1 / ratio, 'f', 2) + "x slower");
        }
    }
    int width[6] = {};
    for (int c = 0; c < 6; ++c)
        for (const QString& s : rows[c])
            width[c] = std::max<int>(width[c], int(s.size()));
    QTextStream out(stdout);
    for (int i = 0; i < rows[0].size(); ++i) {
        QString line;
        for (int c = 0; c < 6; ++c) {
            const bool right = c == 2 || c == 4 || c == 5;
            const QString cell = right ? rows[c][i].rightJustified(width[c]) : rows[c][i].leftJustified(width[c]);
            line += (c ? "  " : "") + cell;
        }
        out << line.trimmed() << '\n';
        if (i == 0)
            out << QString(line.size(), '-') << '\n';
    }
    return 0;
}
