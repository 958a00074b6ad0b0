#pragma once

#include "app_interfaces.h"

// Stands in for the main window where a test only needs its beeps counted.
class BeepCountingApp : public AppWindow {
public:
    int beeps = 0;
    void open_console() override {}
    void open_file_in_tab() override {}
    void my_beep(const QString & = QString()) override { ++beeps; }
    void format_console() override {}
    void format_input() override {}
    void format_menus() override {}
    void format_toolbar() override {}
    QWidget *window_widget() override { return nullptr; }
};
