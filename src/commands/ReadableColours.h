#pragma once

class DataListView;
class Options;

// "Readable Colours" in the data list's menu: the option, stored, and the
// data list drawing its colour keys by it.
class ReadableColours {
public:
    ReadableColours(Options& options, DataListView& list)
        : options_(options)
        , list_(list)
    {
    }

    // Shows the option as restored.
    void Apply();
    bool IsOn() const;
    void Set(bool on);

private:
    Options& options_;
    DataListView& list_;
};
