#pragma once
// Serves the event loop (posted messages, the measuring thread's sent messages) until a
// condition holds, for at most limitMs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

inline bool RunUntil(const std::function<bool()>& done, int limitMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
