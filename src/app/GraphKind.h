#pragma once
// What a graph pane shows.

enum GraphKind : int { GraphSource = 0, GraphSpectrum = 1, GraphSmooth = 2, GraphHistogram = 3, GraphStability = 4 };

constexpr int kGraphKinds = 5;
