#pragma once

class DataListView;
class Options;

// The data list's own options in its menu, stored, and the list shown by
// them: "Readable Colours" (its colour keys drawn to be read on its
// background) and "Scroll to Every Row" (a clock's rows scrolled to too).
class ListOptions {
public:
    ListOptions(Options& options, DataListView& list)
        : options_(options)
        , list_(list)
    {
    }

    // Shows the options as restored.
    void Apply();
    bool ReadableColours() const;
    void SetReadableColours(bool on);
    bool ScrollToEveryRow() const;
    void SetScrollToEveryRow(bool on);

private:
    Options& options_;
    DataListView& list_;
};
