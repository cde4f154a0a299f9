#pragma once
// Small drawn icons for the Standard toolbar's text commands, shown instead of their
// texts while the window is too narrow for the whole bar (the text stays as tooltip).

#include <QIcon>

class QAction;
class QToolBar;

enum class CommandGlyph { Print, SourceData, Histogram, Spectrum, Smooth, ZoomIn, ZoomOut, Panes1, Panes2, Panes3, Panes4 };

QIcon DrawCommandGlyph(CommandGlyph glyph, const QColor& ink);

// The bar's buttons of the actions in compact (icon) or full (text) form.
void SetCompactButtons(QToolBar& bar, const QList<QAction*>& actions, bool compact);
