# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop journeys: roads a person takes through the program, each one a test.

Every journey gets a fresh desktop (desktop.Desktop) with an empty HOME, starts the program,
and drives it through the accessibility tree and X input only.
"""

import os
import time

from desktop import FIXTURES, JourneyFailure

LIBRARY = "Stock Analysis Library"
SAVE_QUESTION = "Do you want to save changes to the Library?"
SAMPLE = os.path.join(FIXTURES, "sswindow", "sample.ssg")


# ---------------------------------------------------------------------- common roads

def start(d, *args):
    """Starts the program and waits for the library window."""
    d.launch(*args)
    return d.window(LIBRARY, timeout=40)


def dialog_with(d, text, timeout=15):
    """The window (a message box) that shows `text`."""
    def look():
        for w in d.windows():
            if d.find_all(w, None, lambda n: text in (n or ""), limit=1):
                return w
            for label in d.find_all(w, "label", limit=40):
                if text in d.text_of(label):
                    return w
        return None
    return d.wait_for(look, "a window saying %r" % text, timeout)


def answer(d, box, button):
    d.click(d.find(box, "push button", button))


def fill_file_dialog(d, path, title=None):
    """The program's file dialog: the path typed into its file name field, then Return."""
    box = d.wait_for(lambda: next((w for w in d.windows() if (title is None or w.name == title)
                                   and d.find_all(w, "text", lambda n: (n or "").startswith("File name"), limit=1)), None),
                     "a file dialog", 20)
    field = d.find(box, "text", lambda n: (n or "").startswith("File name"))
    d.click(field)
    d.key("ctrl+a")
    d.type(path)
    d.key("Return")
    return box


def source_list(d, library):
    return d.find(library, "list", "Portfolios")


def selected_source(d, library):
    S = d.atspi
    for c in d._children(source_list(d, library)):
        if c.getState().contains(S.STATE_SELECTED):
            return c.name
    return None


def import_ssg(d, library, path):
    """File > Import .ssg through the real file dialog."""
    d.menu(library, "File", "Import .ssg")
    fill_file_dialog(d, path)


def stock_list(d, library):
    return d.find(library, "table", "Stock list")


def stock_tickers(d, library):
    return [row[0] if row else "" for row in d.table_rows(stock_list(d, library))]


def library_with_sample(d):
    """A first start, the sample stock imported into the library."""
    library = start(d)
    import_ssg(d, library, SAMPLE)
    d.wait_for(lambda: "SWI" in [r[0] for r in d.sql("SELECT StockTicker FROM Stocks")], "the stock stored", 20)
    d.wait_for(lambda: any("SWI" in " ".join(r) for r in d.table_rows(stock_list(d, library))), "the stock listed", 15)
    return library


def stock_row_cell(d, library, ticker, column=0):
    table = stock_list(d, library)
    t = table.queryTable()
    for r in range(t.nRows):
        cell = t.getAccessibleAt(r, 1)
        if cell is not None and d.text_of(t.getAccessibleAt(r, 0)).strip() in (ticker, "") and ticker in " ".join(
                d.text_of(t.getAccessibleAt(r, c)) for c in range(min(t.nColumns, 3))):
            return t.getAccessibleAt(r, column)
    raise JourneyFailure("no row of %s in the stock list" % ticker)


def open_stock(d, library, ticker):
    """Double-click on the stock's row opens its analysis window."""
    before = {w.name for w in analysis_windows(d)}
    cell = stock_row_cell(d, library, ticker, 1)
    d.click(cell, double=True)
    return d.wait_for(lambda: next((w for w in analysis_windows(d) if w.name not in before), None),
                      "the analysis window of %s" % ticker, 20)


def field(d, window, name):
    return d.find(window, "text", name)


def retype(d, f, value):
    """A field's text replaced as typed: a click into it, select all, the new text."""
    d.click(f)
    d.key("ctrl+a")
    d.type(value)


def set_field(d, window, name, value):
    f = field(d, window, name)
    retype(d, f, value)
    d.key("Tab")
    return f


def tab(d, window, caption):
    t = d.find(window, "page tab", caption)
    d.click(t)
    # The tab list bears the caption of the tab shown.
    d.wait_for(lambda: d.find(window, "page tab list", None).name == caption, "tab %s shown" % caption, 10)
    time.sleep(0.2)
    return t


# ---------------------------------------------------------------------- the journeys

def portfolios_by_keyboard(d):
    """New Portfolio, rename in place, a question answered No; then the keys still act on the
    source list, and Tab reaches it."""
    library = start(d)
    toolbar_new = d.find(library, "push button", "New Portfolio")
    d.click(toolbar_new)
    d.wait_for(lambda: len(d._children(source_list(d, library))) >= 2, "a new portfolio row")
    d.click(toolbar_new)
    d.wait_for(lambda: len(d._children(source_list(d, library))) >= 3, "a second portfolio row")
    d.wait_for(lambda: len(d.sql("SELECT ID FROM PortfolioList")) == 2, "two portfolios stored")

    # Rename the first in place: a double-click on its row opens the edit field.
    rows = d._children(source_list(d, library))
    d.click(rows[1])
    d.click(rows[1], double=True)
    d.find(library, "text", "Portfolio name")
    d.key("ctrl+a")
    d.type("Growth")
    d.key("Return")
    d.wait_for(lambda: ("Growth",) in d.sql("SELECT PortfolioName FROM PortfolioList"), "the new name stored")
    d.check("Growth" in [c.name for c in d._children(source_list(d, library))], "the source list shows Growth")

    # The row chosen by a click, Backspace asks; No keeps it.
    rows = d._children(source_list(d, library))
    growth = next(c for c in rows if c.name == "Growth")
    d.click(growth)
    d.key("BackSpace")
    box = dialog_with(d, "Do you want to delete this portfolio?")
    answer(d, box, "No")
    d.wait_for(lambda: d.window(LIBRARY, active=True, timeout=5), "the library window active again")
    time.sleep(0.5)
    d.check(len(d.sql("SELECT ID FROM PortfolioList")) == 2, "No kept the portfolio")

    # The keys go on acting on the source list: Down chooses the next portfolio.
    before = selected_source(d, library)
    d.key("Down")
    d.wait_for(lambda: selected_source(d, library) != before, "Down to move in the source list (it stayed on %r)" % before, 5)
    d.check(selected_source(d, library) == "Untitled", "Down chose the next portfolio, not %r" % selected_source(d, library))
    d.key("BackSpace")
    box = dialog_with(d, "Do you want to delete this portfolio?")
    answer(d, box, "Yes")
    d.wait_for(lambda: d.sql("SELECT PortfolioName FROM PortfolioList") == [("Growth",)], "Untitled deleted, Growth kept")

    # Tab from the search field comes round to the source list.
    d.window(LIBRARY, active=True)
    search = d.find(library, "text", "Search")
    d.click(search)
    lst = source_list(d, library)
    S = d.atspi
    for _ in range(12):
        d.key("Tab")
        time.sleep(0.1)
        if lst.getState().contains(S.STATE_FOCUSED) or any(c.getState().contains(S.STATE_FOCUSED) for c in d._children(lst)):
            break
    else:
        raise JourneyFailure("Tab never reached the source list")
    before = selected_source(d, library)
    d.key("Down" if before == "Stock Library" else "Up")
    d.wait_for(lambda: selected_source(d, library) != before, "an arrow key to move in the source list after Tab", 5)


def record_file(d, name, ticker, company, price=None):
    """A copy of the sample record for another stock, in the journey's files folder."""
    with open(SAMPLE, "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[237 - 1] = ticker.encode()
    lines[236 - 1] = company.encode()
    if price is not None:
        lines[91 - 1] = price.encode()
    path = os.path.join(d.files, name)
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines))
    return path


def analysis_windows(d):
    return [w for w in d.windows() if w.getRoleName() == "frame" and w.name != LIBRARY
            and w.getState().contains(d.atspi.STATE_SHOWING)]


def open_from_command_line(d, path):
    d.launch(path)
    d.window(LIBRARY, timeout=40)
    name = os.path.basename(path)
    return d.window(starts=os.path.splitext(name)[0], timeout=30)


def open_over_edited_window(d):
    """File > Open... over an edited analysis window: the save question, then the record loads
    into that same window."""
    first = record_file(d, "SWI.ssg", "SWI", "Sample Widgets Inc")
    other = record_file(d, "OTH.ssg", "OTH", "Other Widgets Corp")
    w = open_from_command_line(d, first)
    set_field(d, w, "Current Price", "55.25")
    d.menu(w, "File", "Open...")
    fill_file_dialog(d, other)
    box = dialog_with(d, SAVE_QUESTION)
    answer(d, box, "No")
    d.wait_for(lambda: any(x.name.startswith("OTH") for x in analysis_windows(d)), "the other record shown")
    time.sleep(0.5)
    names = [x.name for x in analysis_windows(d)]
    d.check(len(names) == 1, "one analysis window, with the record loaded into it; there are %r" % names)
    d.check(d.sql("SELECT COUNT(*) FROM Stocks") == [(0,)], "No stored nothing")


def clipboard_targets(d):
    import subprocess
    r = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], env=d.env, capture_output=True,
                       text=True, timeout=10)
    return r.stdout.split()


def clipboard_text(d):
    import subprocess
    r = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=d.env, capture_output=True, text=True, timeout=10)
    return r.stdout


def set_clipboard_text(d, text):
    import subprocess
    # xclip stays in the background as the clipboard's owner until another takes it.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=d.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    d.wait_for(lambda: clipboard_text(d) == text, "the clipboard holding %r" % text, 10)


def copy_graph(d):
    """Ctrl+C and Edit > Copy on the Graph tab put the growth graph on the clipboard, also with
    the focus in an empty field; a value copied from one field pastes into another."""
    w = open_from_command_line(d, record_file(d, "SWI.ssg", "SWI", "Sample Widgets Inc"))
    tab(d, w, "Graph")
    time.sleep(0.5)
    set_clipboard_text(d, "before")
    d.key("ctrl+c")
    d.wait_for(lambda: any(t.startswith("image/") for t in clipboard_targets(d)),
               "Ctrl+C putting a picture on the clipboard (it holds %r)" % clipboard_targets(d), 10)
    set_clipboard_text(d, "before")
    d.menu(w, "Edit", "Copy")
    d.wait_for(lambda: any(t.startswith("image/") for t in clipboard_targets(d)),
               "a picture on the clipboard (it holds %r)" % clipboard_targets(d), 10)
    import subprocess
    png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], env=d.env, capture_output=True,
                         timeout=10).stdout
    d.check(png.startswith(b"\x89PNG") and len(png) > 2000, "the clipboard's picture is a drawn graph")

    # A value copied from one field and pasted into another.
    tab(d, w, "Company Data")
    price = field(d, w, "Current Price")
    d.click(price)
    d.key("ctrl+a")
    d.menu(w, "Edit", "Copy")
    d.wait_for(lambda: clipboard_text(d).strip() == "42.10", "the price copied (%r)" % clipboard_text(d))
    target = field(d, w, "Preparer") if d.find_all(w, "text", "Preparer", limit=1) else None
    if target is None:
        raise JourneyFailure("no Preparer field")
    d.click(target)
    d.key("ctrl+a")
    d.menu(w, "Edit", "Paste")
    d.wait_for(lambda: d.text_of(target) == "42.10", "the value pasted (%r)" % d.text_of(target))


def print_dialog(d, timeout=20):
    return d.wait_for(lambda: next((w for w in d.windows() if w.getRoleName() == "dialog" and w.name == "Print"
                                    and d.find_all(w, "push button", "Print", limit=1)), None), "the print dialog", timeout)


def print_to_file(d, box, path, previous=None):
    """The print dialog's output file field: it must not offer `previous`; the job goes to `path`."""
    out = d.find(box, "text", lambda n: (n or "").startswith("Output file") or (n or "").startswith("File"))
    offered = d.text_of(out)
    if previous is not None:
        d.check(offered != previous, "the print dialog offers the previous job's file %r" % offered)
    retype(d, out, path)
    answer(d, box, "Print")
    return offered


def print_twice(d):
    """The two-page form printed to a PDF through the print dialog, then the library list: the
    second dialog does not offer the first job's file; both PDFs hold their text."""
    library = library_with_sample(d)
    w = open_stock(d, library, "SWI")
    form = os.path.join(d.files, "form.pdf")
    tab(d, w, "Graph")
    d.menu(w, "File", "Print Both")
    print_to_file(d, print_dialog(d), form)
    d.wait_for(lambda: os.path.exists(form) and os.path.getsize(form) > 1000, "the form printed")
    time.sleep(0.5)
    text = d.pdf_text(form)
    d.check("Sample Widgets" in text and "Prepared by" in text, "the form's PDF holds its text")
    d.check(text.count("\f") >= 2, "the form has two pages")

    d.activate(library)
    d.window(LIBRARY, active=True)
    listing = os.path.join(d.files, "library.pdf")
    d.menu(library, "File", "Print")
    print_to_file(d, print_dialog(d), listing, previous=form)
    d.wait_for(lambda: os.path.exists(listing) and os.path.getsize(listing) > 500, "the library list printed")
    time.sleep(0.5)
    d.check("SWI" in d.pdf_text(listing), "the library list's PDF lists the stock")


def stored_price(d, ticker):
    """The current price line of the stock's stored record."""
    rows = d.sql("SELECT SSG FROM Stocks WHERE StockTicker = ?", (ticker,))
    d.check(len(rows) == 1, "one stored stock %s, not %d" % (ticker, len(rows)))
    return rows[0][0].replace("\r\n", "\n").split("\n")[91 - 1].strip()


def edit_and_close(d):
    """An edited price and the window manager's close: Cancel keeps the window, No leaves the
    library as it was, Yes stores the price."""
    library = library_with_sample(d)
    d.check(stored_price(d, "SWI") == "42.10", "the imported price")
    for reply, kept, stored in (("Cancel", True, "42.10"), ("No", False, "42.10"), ("Yes", False, "61.75")):
        w = d.window(starts="SWI", timeout=3) if kept and analysis_windows(d) else open_stock(d, library, "SWI")
        set_field(d, w, "Current Price", "61.75")
        d.close_window(w)
        box = dialog_with(d, SAVE_QUESTION)
        answer(d, box, reply)
        if kept:
            time.sleep(0.8)
            d.check(len(analysis_windows(d)) == 1, "Cancel kept the analysis window")
            d.check(d.text_of(field(d, w, "Current Price")) == "61.75", "Cancel kept the edit")
            # Close it unsaved for the next round.
            d.close_window(w)
            answer(d, dialog_with(d, SAVE_QUESTION), "No")
        d.wait_for(lambda: not analysis_windows(d), "the analysis window closed after %s" % reply)
        d.check(stored_price(d, "SWI") == stored, "after %s the library holds %s, not %s"
                % (reply, stored, stored_price(d, "SWI")))
    # The list shows the stored price.
    d.wait_for(lambda: any("61.75" in " ".join(r) for r in d.table_rows(stock_list(d, library))), "the list's new price")


def close_library_with_edit(d):
    """Closing the library window with an edited analysis window open asks for that window
    first; Cancel keeps both open; Yes stores and ends the program."""
    library = library_with_sample(d)
    w = open_stock(d, library, "SWI")
    set_field(d, w, "Current Price", "77.00")
    d.close_window(library)
    box = dialog_with(d, SAVE_QUESTION)
    answer(d, box, "Cancel")
    time.sleep(1)
    d.check(d.window(LIBRARY, timeout=3) is not None, "Cancel kept the library window")
    d.check(len(analysis_windows(d)) == 1, "Cancel kept the analysis window")
    d.check(d.text_of(field(d, w, "Current Price")) == "77.00", "Cancel kept the edit")
    d.check(d.app_proc.poll() is None, "the program runs on")
    d.close_window(library)
    answer(d, dialog_with(d, SAVE_QUESTION), "Yes")
    d.wait_exit(20)
    d.check(stored_price(d, "SWI") == "77.00", "Yes stored the price before the program ended")


TABS = ["Company Data", "Graph", "Analysis", "Performance", "Data Graphs", "Reports", "Position", "Extended Data",
        "KVR Score"]


def first_start(d):
    """No library: the library window; Import .ssg through the file dialog; double-click opens
    the stock; every tab; Save to Library; quit and start again: the saved price is there."""
    library = start(d)
    d.check(os.path.exists(d.library_file), "a first start makes the library")
    d.check(stock_tickers(d, library) == [], "an empty library lists nothing")
    import_ssg(d, library, record_file(d, "SWI.ssg", "SWI", "Sample Widgets Inc"))
    d.wait_for(lambda: any("SWI" in " ".join(r) for r in d.table_rows(stock_list(d, library))), "the stock listed", 20)
    w = open_stock(d, library, "SWI")
    for caption in TABS:
        tab(d, w, caption)
    tab(d, w, "Company Data")
    set_field(d, w, "Current Price", "48.20")
    d.menu(w, "File", "Save to Library")
    d.wait_for(lambda: stored_price(d, "SWI") == "48.20", "the saved price stored")
    d.menu(w, "File", "Exit")
    d.wait_exit(30)

    library = start(d)
    d.wait_for(lambda: any("SWI" in " ".join(r) for r in d.table_rows(stock_list(d, library))), "the stock listed again")
    w = open_stock(d, library, "SWI")
    d.wait_for(lambda: d.text_of(field(d, w, "Current Price")) == "48.20", "the saved price shown")


def drag(d, source, target):
    """A mouse drag from one control to another, in small steps as a hand moves."""
    x0, y0 = d.centre(source)
    x1, y1 = d.centre(target)
    d.move_to(x0, y0)
    time.sleep(0.1)
    d.xdo("mousedown", 1)
    for k in range(1, 13):
        d.move_to(x0 + (x1 - x0) * k // 12, y0 + (y1 - y0) * k // 12)
        time.sleep(0.05)
    time.sleep(0.3)
    d.xdo("mouseup", 1)
    time.sleep(0.3)


def holdings_table(d, library):
    return d.find(library, "table", "Holdings")


def holding_cells(d, library):
    headers = [h.strip() for h in d.table_headers(holdings_table(d, library))]
    rows = d.table_rows(holdings_table(d, library))
    return [dict(zip(headers, [c.strip() for c in r])) for r in rows]


def holdings(d):
    """An investment portfolio's holding: a quantity typed, Tab, a unit cost, Return; the totals
    follow; after a restart the holding is stored."""
    library = library_with_sample(d)
    d.click(d.find(library, "push button", "New Invest"))
    d.wait_for(lambda: len(d.sql("SELECT ID FROM InvestList")) == 1, "an investment portfolio stored")
    rows = d.wait_for(lambda: [c for c in d._children(source_list(d, library)) if c.name == "Untitled"],
                      "the investment portfolio listed")
    invest = rows[-1]
    # Row "Stock Library" chosen: the stock's row dragged onto the investment portfolio.
    d.click(d._children(source_list(d, library))[0])
    drag(d, stock_row_cell(d, library, "SWI", 1), invest)
    d.wait_for(lambda: len(d.sql("SELECT ID FROM Investments")) == 1, "the holding stored after the drop")
    d.click(invest)
    d.wait_for(lambda: [h.get("Ticker") for h in holding_cells(d, library)] == ["SWI"], "the holding listed")

    quantity = holdings_table(d, library).queryTable().getAccessibleAt(0, 2)
    d.click(quantity)
    time.sleep(0.3)
    d.key("ctrl+a")
    d.type("10")
    d.key("Tab")
    d.key("ctrl+a")
    d.type("20")
    d.key("Return")
    d.wait_for(lambda: holding_cells(d, library)[0].get("Total Cost", "").replace(",", "").startswith("200"),
               "the total cost of 10 at 20 (%r)" % holding_cells(d, library))
    d.wait_for(lambda: d.sql("SELECT Shares, Cost FROM Investments") in ([("10", "20")], [("10", "20.00")], [(10, 20)]),
               "quantity and unit cost stored (%r)" % d.sql("SELECT Shares, Cost FROM Investments"))
    d.menu(library, "File", "Exit")
    d.wait_exit(30)

    library = start(d)
    invest = d.wait_for(lambda: [c for c in d._children(source_list(d, library)) if c.name == "Untitled"], "the portfolio")[-1]
    d.click(invest)
    d.wait_for(lambda: holding_cells(d, library) and holding_cells(d, library)[0].get("Quantity") == "10",
               "the stored quantity listed after the restart")


def pixel(d, x, y):
    """The colour of one screen pixel, from a screenshot, as "#rrggbb"."""
    import subprocess
    out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-"],
                         env=d.env, capture_output=True, text=True, timeout=20).stdout
    for word in out.split():
        if word.startswith("#") and len(word) >= 7:
            return word[:7].lower()
    raise JourneyFailure("no pixel read at %d,%d: %r" % (x, y, out))


def open_preferences(d, library):
    d.menu(library, "Edit", "KVR Options...")
    return d.window("Preferences", timeout=15)


def colour_square(d, prefs, series):
    """The colour sample in front of a series' caption on the Graph tab."""
    page = d.find(prefs, "label", series).parent
    kids = d._children(page)
    at = next(k for k, c in enumerate(kids) if c.name == series)
    return kids[at - 1]


def checked(d, acc):
    return acc.getState().contains(d.atspi.STATE_CHECKED)


def preferences(d):
    """The data service and a graph colour changed and saved are kept over a restart."""
    library = start(d)
    prefs = open_preferences(d, library)
    tab(d, prefs, "Stock Data")
    services = [d.find(prefs, None, n) for n in ("Data Service", "Use Folder of Data Files")]
    off = next((b for b in services if not checked(d, b)), None)
    d.check(off is not None, "one data service is not chosen")
    chosen = off.name
    d.click(off)
    d.wait_for(lambda: checked(d, d.find(prefs, None, chosen)), "%s chosen" % chosen)

    tab(d, prefs, "Graph")
    square = colour_square(d, prefs, "Sales")
    d.click(square)
    picker = d.window("Select a Color", timeout=15)
    html = d.find(picker, "text", lambda n: (n or "").startswith("HTML"))
    d.click(html)
    d.key("ctrl+a")
    d.type("#1f8a3c")
    d.key("Tab")
    answer(d, picker, "OK")
    d.wait_for(lambda: pixel(d, *d.centre(colour_square(d, prefs, "Sales"))) == "#1f8a3c", "the square in the new colour")
    answer(d, prefs, "Save")
    d.wait_for(lambda: not [w for w in d.windows() if w.name == "Preferences"], "the preferences window closed")
    d.menu(library, "File", "Exit")
    d.wait_exit(30)

    library = start(d)
    prefs = open_preferences(d, library)
    tab(d, prefs, "Stock Data")
    d.check(checked(d, d.find(prefs, None, chosen)), "%s still chosen after the restart" % chosen)
    tab(d, prefs, "Graph")
    time.sleep(0.3)
    got = pixel(d, *d.centre(colour_square(d, prefs, "Sales")))
    d.check(got == "#1f8a3c", "the Sales colour kept after the restart (%s)" % got)


def tick(d, library, ticker):
    """A click on the check box at the left of the stock's row."""
    cell = stock_row_cell(d, library, ticker, 0)
    e = cell.queryComponent().getExtents(d.atspi.DESKTOP_COORDS)
    d.click_at(e.x + 9, e.y + e.height // 2)


def tick_all(d):
    """"Tick all" is a check box on the accessibility bus: its toggle action ticks every stock
    and it reads as checked; a click on it unticks them again and it reads as not checked."""
    library = library_with_sample(d)
    import_ssg(d, library, record_file(d, "OTH.ssg", "OTH", "Other Widgets Corp", price="30.00"))
    d.wait_for(lambda: len(d.table_rows(stock_list(d, library))) == 2, "two stocks listed")
    box = d.find(library, "check box", "Tick all")
    d.check(not checked(d, box), "Tick all reads as not checked with no stock ticked")
    action = box.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    d.check("Toggle" in names, "Tick all offers its toggle (it offers %r)" % names)
    action.doAction(names.index("Toggle"))

    def ticks():
        return [checked(d, stock_row_cell(d, library, t, 0)) for t in ("SWI", "OTH")]
    d.wait_for(lambda: ticks() == [True, True], "both stocks ticked (%r)" % ticks())
    d.wait_for(lambda: checked(d, d.find(library, "check box", "Tick all")), "Tick all read as checked")
    d.click(d.find(library, "check box", "Tick all"))
    d.wait_for(lambda: ticks() == [False, False], "both stocks unticked (%r)" % ticks())
    d.wait_for(lambda: not checked(d, d.find(library, "check box", "Tick all")), "Tick all read as not checked")


def review_and_comparison(d):
    """Two ticked stocks open the portfolio review and the comparison; the mouse crosses their
    rows; the review prints to a PDF that names both stocks."""
    library = library_with_sample(d)
    import_ssg(d, library, record_file(d, "OTH.ssg", "OTH", "Other Widgets Corp", price="30.00"))
    d.wait_for(lambda: len(d.table_rows(stock_list(d, library))) == 2, "two stocks listed")
    for t in ("SWI", "OTH"):
        tick(d, library, t)
    before = {w.name for w in d.windows()}
    d.click(d.find(library, "push button", "PAR"))
    review = d.wait_for(lambda: next((w for w in d.windows() if w.name not in before and w.name != "Print"), None),
                        "the review window", 20)
    before.add(review.name)
    d.activate(library)
    d.click(d.find(library, "push button", "Comparison"))
    comparison = d.wait_for(lambda: next((w for w in d.windows() if w.name not in before), None),
                            "the comparison window", 20)
    for w in (comparison, review):
        d.activate(w)
        e = w.queryComponent().getExtents(d.atspi.DESKTOP_COORDS)
        for k in range(0, 24):
            d.move_to(e.x + e.width // 3 + 7 * k, e.y + 60 + k * max(4, (e.height - 120) // 24))
            time.sleep(0.03)
        d.check(d.app_proc.poll() is None, "the program runs on after the mouse crossed %r" % w.name)
    d.activate(review)
    out = os.path.join(d.files, "review.pdf")
    d.menu(review, "File", "Print")
    print_to_file(d, print_dialog(d), out)
    d.wait_for(lambda: os.path.exists(out) and os.path.getsize(out) > 500, "the review printed")
    time.sleep(0.5)
    text = d.pdf_text(out)
    d.check("Sample Widgets" in text and "Other Widgets" in text and "Portfolio Analysis Review" in text,
            "the printed review names both stocks")


def dismiss_notices(d, library, seconds=2):
    """Message boxes the program shows on its own (an OK to press), such as the note that
    passwords are kept for the session only when no keyring runs."""
    end = time.time() + seconds
    while time.time() < end:
        for w in d.windows():
            if w.getRoleName() in ("alert", "dialog") and d.find_all(w, "push button", "OK", limit=1):
                answer(d, w, "OK")
                end = time.time() + seconds
        time.sleep(0.2)


def save_account(d, library, user, password):
    """The data-service account typed on the Stock Data tab of the preferences, then Save."""
    prefs = open_preferences(d, library)
    tab(d, prefs, "Stock Data")
    service = d.find(prefs, None, "Data Service")
    if not checked(d, service):
        d.click(service)
    for name, value in (("User Name", user), ("Password", password)):
        retype(d, d.find(prefs, "text", lambda n, name=name: (n or "").startswith(name)), value)
    answer(d, prefs, "Save")
    return prefs


def preferences_open(d):
    return [w for w in d.windows() if w.name == "Preferences"]


def wait_preferences_closed(d):
    d.wait_for(lambda: not preferences_open(d), "the preferences window closed")


def fetch_with_market_prefix(d):
    """Fetch SSG from the StockCentral data service (the loopback server) for a ticker typed with
    its market prefix stores the stock; a refusal page gives its message and stores nothing."""
    import urllib.parse
    with open(SAMPLE, "rb") as f:
        sample = f.read().split(b"\r\n")

    def respond(path):
        if not path.startswith(("/ssgfile", "/datafeed/")):
            return None
        ticker = urllib.parse.parse_qs(urllib.parse.urlsplit(path).query).get("ticker", [""])[0]
        if ticker.upper() == "AU:SWX":
            lines = list(sample)
            lines[237 - 1] = ticker.encode()
            lines[236 - 1] = b"Southern Widgets Ltd"
            return 200, b"\r\n".join(lines), "text/plain"
        return 200, "<html><body>Ticker %s not found</body></html>" % ticker, "text/html"
    d.server.respond = respond

    library = start(d)
    save_account(d, library, "pat@example.org", "s3cret")
    dismiss_notices(d, library)
    wait_preferences_closed(d)

    ticker = d.find(library, "text", "Ticker")
    d.click(ticker)
    d.type("au:swx")
    d.click(d.find(library, "push button", "Fetch SSG"))
    d.wait_for(lambda: d.sql("SELECT StockTicker FROM Stocks") == [("AU:SWX",)],
               "the stock stored (%r, asked %r)" % (d.sql("SELECT StockTicker FROM Stocks"), d.server.requests))
    d.wait_for(lambda: any("AU:SWX" in " ".join(r) for r in d.table_rows(stock_list(d, library))), "the stock listed")
    asked = [r for r in d.server.requests if r.startswith(("/ssgfile", "/datafeed/"))]
    d.check(asked and "=pat%40example.org" in asked[-1] and "AU%3ASWX" in asked[-1],
            "the request carries the account and the ticker as typed: %r" % asked)

    before = d.sql("SELECT ID, StockTicker, SSG FROM Stocks")
    d.click(ticker)
    d.key("ctrl+a")
    d.type("NOPE")
    d.click(d.find(library, "push button", "Fetch SSG"))
    box = dialog_with(d, "Ticker Symbol NOPE Not Found")
    answer(d, box, "OK")
    time.sleep(0.5)
    d.check(d.sql("SELECT ID, StockTicker, SSG FROM Stocks") == before, "the refusal changed nothing")


# ---------------------------------------------------------------------- the keyring

NO_KEYRING = "No password keyring answers on this machine"
PROMPT_CANCELLED = "The keyring's prompt was cancelled, so the password was not stored in the keyring."
# The attributes under which the keyring keeps the data-service password.
PASSWORD2 = {"user": "password2", "server": "KVR"}


def preference_lines(d):
    with open(os.path.join(d.config, "KVR3 prefs"), "rb") as f:
        return f.read().split(b"\r\n")


def keyring_prompt(d, timeout=20):
    """The keyring's own window asking for a keyring password."""
    return d.wait_for(lambda: next(iter(d.prompter_windows()), None), "the keyring's prompt", timeout)


def says(d, window, text):
    return any(text in (label.name or "") or text in (d.text_of(label) or "")
               for label in d.find_all(window, "label", limit=60))


def no_box_about_the_keyring(d):
    d.check(not [w for w in d.windows() if says(d, w, NO_KEYRING)], "no box says there is no keyring")


def keyring_prompt_at_save(d, password):
    """A keyring installed but no keyring made yet: the account saved, the keyring's prompt
    for a new keyring shows while the preferences window stays."""
    d.use_keyring("new")
    library = start(d)
    save_account(d, library, "pat@example.org", password)
    prompt = keyring_prompt(d)
    d.check(says(d, prompt, "new keyring"), "the prompt asks for a new keyring")
    # The user reads the prompt and thinks of a password: the program waits as long.
    end = time.time() + 8
    while time.time() < end:
        d.check(preferences_open(d), "the preferences window stays while the keyring asks")
        no_box_about_the_keyring(d)
        time.sleep(0.5)
    return library, prompt


def keyring_created_at_first_save(d):
    """The keyring's prompt for a new keyring answered: the password is in the keyring and not
    in the preference file."""
    library, prompt = keyring_prompt_at_save(d, "s3cret")
    fields = d.find_all(prompt, "password text")
    d.check(len(fields) == 2, "the prompt has a password and its confirmation (%d fields)" % len(fields))
    for f in fields:
        d.click(f)
        d.type(d.keyring_password)
    d.click(d.find(prompt, "push button", "Continue"))
    wait_preferences_closed(d)
    d.wait_for(lambda: d.keyring_lookup(**PASSWORD2) == "s3cret", "the password in the keyring")
    no_box_about_the_keyring(d)
    lines = preference_lines(d)
    d.check(lines[15] == b"pat@example.org" and lines[16] == b"", "the file keeps the user name, not the password")
    d.check(b"s3cret" not in b"".join(lines), "the password is nowhere in the preference file")


def keyring_prompt_cancelled(d):
    """The keyring's prompt cancelled: the program says the password was not stored, keeps it
    for this session (Fetch SSG sends it) and writes it nowhere."""
    library, prompt = keyring_prompt_at_save(d, "s3cret")
    d.click(d.find(prompt, "push button", "Cancel"))
    box = dialog_with(d, PROMPT_CANCELLED)
    d.check(box.name == "KVR", "the box carries the program's name as its title: %r" % box.name)
    d.check(not says(d, box, "unlocked"), "the box does not speak of a lock the user never met")
    d.check(says(d, box, "KVR keeps it for this session only and does not write it to the preference file; "
                         "save the preferences again to store it."), "the box says what happens next")
    answer(d, box, "OK")
    wait_preferences_closed(d)
    no_box_about_the_keyring(d)
    lines = preference_lines(d)
    d.check(lines[16] == b"" and b"s3cret" not in b"".join(lines), "the password is nowhere in the preference file")
    d.check(d.keyring_lookup(**PASSWORD2) is None, "the keyring holds no password")

    d.click(d.find(library, "text", "Ticker"))
    d.type("SWX")
    d.click(d.find(library, "push button", "Fetch SSG"))
    d.wait_for(lambda: [r for r in d.server.requests if "s3cret" in r], "a request with the session's password")


def held_until_killed(d):
    """Starts the program, says so in the file KVR_JOURNEY_READY names, and waits to be killed:
    the road of a journey that CTest's time-out ends (tests/desktop/killed_journey.py)."""
    start(d)
    with open(os.environ["KVR_JOURNEY_READY"], "w") as f:
        f.write("%d\n" % d.app_proc.pid)
    time.sleep(600)
    raise JourneyFailure("nobody killed the journey")


ALL = {
    "portfolios_by_keyboard": portfolios_by_keyboard,
    "open_over_edited_window": open_over_edited_window,
    "copy_graph": copy_graph,
    "print_twice": print_twice,
    "edit_and_close": edit_and_close,
    "close_library_with_edit": close_library_with_edit,
    "first_start": first_start,
    "holdings": holdings,
    "preferences": preferences,
    "review_and_comparison": review_and_comparison,
    "fetch_with_market_prefix": fetch_with_market_prefix,
    "tick_all": tick_all,
    "keyring_created_at_first_save": keyring_created_at_first_save,
    "keyring_prompt_cancelled": keyring_prompt_cancelled,
    "held_until_killed": held_until_killed,
}
