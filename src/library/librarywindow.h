#pragma once
// The library window, the program's main window. Its lists, toolbar and commands are built
// by the library window's own work; this class carries the names the start-up uses.

#include <QMainWindow>

class WindowMenuBar;

class LibraryWindow : public QMainWindow {
    Q_OBJECT
public:
    // Fills its source list from App::instance()->StocksDB while it opens.
    LibraryWindow();

    // Refills the stock list from the current library connection.
    // Filled in by the library window's list work; does nothing yet.
    void UpdateLibraryList();
    // Rebuilds the source list (library, portfolios, investment portfolios).
    // Filled in by the library window's list work; does nothing yet.
    void UpdatePortfolioList();

    WindowMenuBar* menus() const { return m_menus; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowMenuBar* m_menus = nullptr;
};
