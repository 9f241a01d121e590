#pragma once
// Where the bar of the view's splitter sits: clamping to the panes' minimum size and the left
// pane's share of the width, kept when the view is resized. UI-free.

struct SplitterMetrics {
    int minPane = 0;   // narrowest a pane may become
    int barWidth = 4;  // the bar itself
    int edge = 0;      // the view's border on each side of the bar
};

// The bar position for a wish pos in a view width pixels wide: below minPane + edge it becomes
// minPane; beyond width - barWidth - edge - minPane it becomes that value (which may be below
// minPane in a view too narrow for both panes).
int ClampSplitterPos(int pos, int width, const SplitterMetrics& metrics);

// The left pane's share of the width in 1/10000 (0 when width is not positive), and back.
int ShareFromPos(int pos, int width);
int PosFromShare(int share, int width);
