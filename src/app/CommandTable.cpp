#include "app/CommandTable.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMenu>
#include <QThread>

CommandTable::~CommandTable() { QObject::disconnect(idle_); }

QAction* CommandTable::Add(QMenu* menu, const QString& text, std::function<void()> handler, Rule enabled,
                           Rule checked, const QList<QKeySequence>& keys)
{
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, action, [this, handler = std::move(handler), enabled] {
        // A key may arrive before the state it depends on was shown.
        if (!enabled || enabled())
            handler();
        Refresh();   // also undoes the tick a toggle gave itself
    });
    action->setShortcuts(keys);
    action->setCheckable(bool(checked));
    Track(action, std::move(enabled), std::move(checked));
    return action;
}

void CommandTable::Track(QAction* action, Rule enabled, Rule checked)
{
    entries_.push_back({action, std::move(enabled), std::move(checked)});
}

void CommandTable::Refresh() const
{
    for (const Entry& e : entries_) {
        if (e.enabled)
            e.action->setEnabled(e.enabled());
        if (e.checked)
            e.action->setChecked(e.checked());
    }
}

void CommandTable::RefreshWhenIdle(QObject* context, bool on)
{
    QObject::disconnect(idle_);
    idle_ = {};
    if (!on)
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(context->thread()))
        idle_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context, [this] { Refresh(); });
}
