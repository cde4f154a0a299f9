#pragma once
// The frame's commands: each menu action with the rule that enables it and, for a
// toggle, the rule that ticks it. Refresh applies every rule; the table also refreshes
// after each of its commands and, once RefreshWhenIdle is on, whenever the event loop
// falls idle, so menus, keys and toolbar buttons follow every change of what the rules
// depend on. A command whose rule is false does not run, whatever triggered it.

#include <QKeySequence>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QObject;

class CommandTable {
public:
    using Rule = std::function<bool()>;

    CommandTable() = default;
    ~CommandTable();
    CommandTable(const CommandTable&) = delete;
    CommandTable& operator=(const CommandTable&) = delete;

    // Adds an action to the menu that runs handler; enabled (none: always) and checked
    // (none: not a toggle) are evaluated by Refresh.
    QAction* Add(QMenu* menu, const QString& text, std::function<void()> handler, Rule enabled = {},
                 Rule checked = {}, const QList<QKeySequence>& keys = {});
    // The same for an action created elsewhere.
    void Track(QAction* action, Rule enabled, Rule checked = {});
    void Refresh() const;
    // Refresh whenever the event loop of context's thread is about to wait (on), or no
    // longer (off). The rules must stay valid while it is on.
    void RefreshWhenIdle(QObject* context, bool on);

private:
    struct Entry {
        QAction* action;
        Rule enabled;
        Rule checked;
    };
    std::vector<Entry> entries_;
    QMetaObject::Connection idle_;
};
