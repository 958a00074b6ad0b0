/*
 * Declares the About dialog, which its constructor builds whole.
 */
#pragma once

#include <QDialog>

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog();
};
