#pragma once
// Command identifiers of the data set's graph views.

enum AnalysisCommand {
    // The functions of the source-data view's popup: first + function index.
    ID_FUNCTION_FIRST = 1224,
    ID_FUNCTION_LAST = 1244,
    // "Limit Tools to Data between cursors" (source data), "Limit Statistics to data
    // between cursors" (histogram).
    ID_LIMIT_TO_CURSORS = 33033,
    ID_RESET_LIMITS = 33034,
    // The stability view's options dialog.
    ID_STABILITY_OPTIONS = 33040,
};
