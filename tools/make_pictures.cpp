// SPDX-License-Identifier: GPL-3.0-or-later
// Draws KVR's delivered pictures into a folder (default: resources/ of the source tree).
// Our own artwork, drawn with QPainter; PNG, JPEG and TIFF go through Qt's writers
// (TIFF needs the qt6-image-formats-plugins package), GIF through the small writer below,
// since Qt reads GIF but does not write it.
//
// Build and run:
//   g++ -std=c++20 -fPIC tools/make_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures resources

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Paints the program's icons, buttons and thumbnails and writes them as files into one folder.
// main chooses the folder, then calls save() for each picture with a name, a size and a drawing
// function. save() runs that function on a fresh image, picks the file format from the name's
// ending and reads the file back as a check. GIF goes through the writer here, which packs its
// codes with BitPacker. The folder is shared state that has to be set before the first save;
// failures are only counted, and the count decides the exit code.
QString outDir;
// Raised by save() for a picture that could not be written or read back. The run goes on with the
// remaining pictures, and main returns 1 at the end if this is not 0.
int failures = 0;

// ---------------------------------------------------------------- GIF writer

// Packs variable-width LZW codes least significant bit first, in sub-blocks of up to 255 bytes.
struct BitPacker {
    QByteArray bytes;
    // Holds the bits that do not yet fill a byte. At most 7 are left after put(), so a 9-bit code
    // brings it to 16 at most, well within 32 bits.
    quint32 acc = 0;
    int bits = 0;
    void put(int code, int width)
    {
        // New bits go above those still waiting. Putting 256 and then 5 at width 9 writes byte
        // 0x00 and keeps a 1; 5 shifted up by one plus that 1 gives 0x0B, the next byte, and two
        // bits remain.
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    QByteArray finish()
    {
        // The last byte is filled up with zero bits at the top. Call this once, after the last
        // code, since the waiting bits are not cleared.
        if (bits > 0)
            bytes.append(char(acc & 0xFF));
        QByteArray blocks;
        // The length of a sub-block is stored in one byte, so 255 is the most it can hold: 600
        // bytes become blocks of 255, 255 and 90.
        for (qsizetype i = 0; i < bytes.size(); i += 255) {
            const QByteArray part = bytes.mid(i, 255);
            blocks.append(char(part.size()));
            blocks.append(part);
        }
        // A block of length zero tells the reader that the image data ends here. It is written
        // even if there are no codes.
        blocks.append(char(0));
        return blocks;
    }
};

// Writes an 8-bit GIF with index 0 transparent. The LZW stream sends every pixel as a literal
// code and clears the table often, so the code width stays at 9 bits: simple and valid.
bool writeGif(const QImage& source, const QString& path)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    // Fewer bits per channel until the opaque colours fit in 255 entries.
    std::map<QRgb, int> index;
    // The loop ends by shift 7 at the latest, where a channel has just two possible values and at
    // most 8 colours are left.
    int shift = 0;
    for (;; ++shift) {
        index.clear();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // GIF knows no partial transparency. Pixels under half opacity take the
                // transparent index and the rest become fully opaque, so soft edges turn hard.
                if (qAlpha(p) < 128)
                    continue;
                // Clears the low bits so that close shades fall together. With shift 2, for
                // instance, 200 to 203 all become 200.
                const QRgb q = qRgb((qRed(p) >> shift) << shift, (qGreen(p) >> shift) << shift,
                                    (qBlue(p) >> shift) << shift);
                // The 0 is a placeholder. The numbers are given out later, when the final set of
                // colours is known.
                index.emplace(q, 0);
            }
        // 255 and not 256, because index 0 is kept for transparent pixels.
        if (index.size() <= 255)
            break;
    }
    // The file announces a table of 256 colours, so that many must be written. Entry 0 and the
    // unused entries stay white.
    std::vector<QRgb> palette(256, qRgb(255, 255, 255));
    int next = 1;
    // Numbering starts at 1 and follows the map's order. The reference writes the number back into
    // the map, where the pixel loop looks it up.
    for (auto& [colour, i] : index) {
        i = next;
        palette[size_t(next++)] = colour;
    }

    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers with the low byte first: a width of 24 becomes 18 00 in hex.
    auto word = [&](int v) { out.append(char(v & 0xFF)); out.append(char((v >> 8) & 0xFF)); };
    word(img.width());
    word(img.height());
    out.append(char(0xF7)); // global colour table of 256 entries
    out.append(char(0));
    out.append(char(0));
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Graphic control extension: transparent index 0.
    out.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    // Starts the image descriptor: position 0, 0 and the full size, so the one image covers the
    // whole canvas.
    out.append(char(0x2C));
    word(0);
    word(0);
    word(img.width());
    word(img.height());
    // No local colour table and no interlacing, so the global table above applies and rows are
    // stored from top to bottom.
    out.append(char(0));
    out.append(char(8)); // minimum code size

    BitPacker packer;
    // With a minimum code size of 8, codes 0 to 255 are palette entries, 256 clears the table and
    // 257 ends the data. That needs 9 bits from the first code on.
    const int clear = 256, end = 257;
    // The stream opens with a clear code, so the reader begins with an empty table.
    packer.put(clear, 9);
    int sinceClear = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            int code = 0;
            // The rounding has to match the first pass exactly. For a colour not in the map,
            // index[] would add it with the value 0 and the pixel would come out transparent.
            if (qAlpha(p) >= 128)
                code = index[qRgb((qRed(p) >> shift) << shift, (qGreen(p) >> shift) << shift,
                                  (qBlue(p) >> shift) << shift)];
            packer.put(code, 9);
            // Readers add a table entry for nearly each code, starting at 258, and widen the codes
            // when the table reaches 512. Clearing after 200 pixels keeps it below 460, so 9 bits
            // stay right.
            if (++sinceClear == 200) {
                packer.put(clear, 9);
                sinceClear = 0;
            }
        }
    packer.put(end, 9);
    out.append(packer.finish());
    out.append(char(0x3B));

    QFile file(path);
    // A short write counts as a failure too. The file is closed on return, so save() can read the
    // complete picture back.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// ---------------------------------------------------------------- helpers

using Draw = std::function<void(QPainter&)>;

void save(const QString& name, int w, int h, const Draw& draw, QColor ground = Qt::transparent)
{
    // Takes the size in pixels and calls the drawing function once, before returning. That is why
    // callers may capture their own locals by reference.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(ground);
    {
        // The painter lives in an inner block so that it has finished before the image is
        // converted or written.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    // The folder must already exist, because nothing is created here; for the icon sizes main
    // makes it beforehand.
    const QString path = outDir + "/" + name;
    bool ok = false;
    if (name.endsWith(".gif")) {
        ok = writeGif(img, path);
    } else {
        QImageWriter writer(path);
        if (name.endsWith(".jpg"))
            writer.setQuality(92);
        // JPEG has no alpha channel, so the image is made opaque first. The JPEG pictures pass an
        // opaque ground colour, which leaves no transparent areas to turn dark.
        const QImage flat = (name.endsWith(".jpg")) ? img.convertToFormat(QImage::Format_RGB32) : img;
        ok = writer.write(flat);
        if (!ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
    }
    // Every file must read back, or the program would show nothing.
    if (!ok || QImage(path).isNull()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
    }
}

// Round caps and joins reach half the pen width past the end points, so shapes need that much room
// to the picture's edge.
QPen pen(QColor c, qreal w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

const QColor ink(40, 44, 52);
const QColor blue(44, 110, 190);
const QColor green(46, 150, 80);
const QColor red(200, 50, 45);
const QColor orange(240, 140, 30);

// The ground of a toolbar button that is switched on.
void toggledGround(QPainter& p, QColor fill)
{
    p.setPen(pen(QColor(120, 140, 170), 1));
    p.setBrush(fill);
    // With a pen 1 wide the outline reaches from 0.5 to 31.5 and stays inside the 32 pixels. The
    // ground is opaque, so it has to be drawn before the symbol.
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
}

// The white card behind the window icons of the library toolbar.
void whiteFrame(QPainter& p)
{
    p.setPen(pen(QColor(120, 125, 135), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 3, 3);
}

// A red disc with a white cross, in the lower right corner of a 32x32 icon.
void deleteBadge(QPainter& p)
{
    // The white outline sets the disc off from the picture beneath, so the badge has to be drawn
    // last. Disc and cross share the centre 24.5, 24.5.
    p.setPen(pen(Qt::white, 1.5));
    p.setBrush(red);
    p.drawEllipse(QRectF(18, 18, 13, 13));
    p.setPen(pen(Qt::white, 2.2));
    p.drawLine(QPointF(21.5, 21.5), QPointF(27.5, 27.5));
    p.drawLine(QPointF(27.5, 21.5), QPointF(21.5, 27.5));
}

void briefcase(QPainter& p)
{
    p.setPen(pen(QColor(90, 55, 25), 2));
    p.setBrush(Qt::NoBrush);
    // The handle is drawn first. It reaches down to 11 and the case starts at 9.5, so the case
    // covers its lower end.
    p.drawRoundedRect(QRectF(11, 5, 10, 6), 2, 2);
    QLinearGradient g(0, 9, 0, 28);
    g.setColorAt(0, QColor(190, 125, 60));
    g.setColorAt(1, QColor(140, 85, 35));
    p.setBrush(g);
    p.setPen(pen(QColor(90, 55, 25), 1.5));
    p.drawRoundedRect(QRectF(3, 9.5, 26, 18), 3, 3);
    p.drawLine(QPointF(3, 17), QPointF(29, 17));
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(QRectF(14, 15, 4, 4));
}

void piggy(QPainter& p)
{
    const QColor body(240, 150, 170), edge(170, 70, 95);
    p.setPen(pen(edge, 1.5));
    p.setBrush(body);
    // The legs begin at 21 while the body reaches down to 25, so drawing the body afterwards hides
    // their tops.
    p.drawRect(QRectF(8, 21, 4, 6));   // legs
    p.drawRect(QRectF(19, 21, 4, 6));
    p.drawEllipse(QRectF(3, 8, 25, 17));
    // The path is left open: filling closes it, but the outline does not, so no line separates the
    // ear from the body.
    QPainterPath ear;
    ear.moveTo(18, 10);
    ear.lineTo(21, 4);
    ear.lineTo(24, 11);
    p.drawPath(ear);
    p.drawRoundedRect(QRectF(26, 13, 4, 6), 1.5, 1.5); // snout
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawEllipse(QRectF(21, 12, 2, 2));               // eye
    p.setPen(pen(edge, 2));
    p.drawLine(QPointF(12, 10), QPointF(17, 10));      // coin slot
}

// A page with a folded corner; content is drawn by the caller.
void page(QPainter& p, QRectF r)
{
    // The folded corner takes 7 units from the top and right sides, whatever the size of the
    // rectangle, which must therefore be larger than that.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(QColor(110, 115, 125), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setBrush(QColor(215, 220, 228));
    // Only the two inner sides of the fold are stroked here. Its slanting side is already there as
    // part of the page outline.
    QPainterPath fold;
    fold.moveTo(r.right() - 7, r.top());
    fold.lineTo(r.right() - 7, r.top() + 7);
    fold.lineTo(r.right(), r.top() + 7);
    p.drawPath(fold);
}

// The rising lines of a growth chart on a 32x32 grid.
void growthChart(QPainter& p, QRectF r)
{
    p.setPen(pen(QColor(150, 155, 165), 1));
    // Three lines at quarters of the height. A rectangle from 5 with height 21 gets them at 10.25,
    // 15.5 and 20.75.
    for (int i = 1; i < 4; ++i) {
        const qreal y = r.top() + r.height() * i / 4;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    p.setPen(pen(ink, 1.5));
    p.drawLine(r.bottomLeft(), r.topLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(pen(blue, 2));
    // The middle points are fractions of the rectangle, so the same curve serves for the toolbar
    // icon and for the much larger report thumbnail.
    p.drawPolyline(QPolygonF({QPointF(r.left() + 2, r.bottom() - 4), QPointF(r.left() + r.width() * .35, r.bottom() - r.height() * .35),
                              QPointF(r.left() + r.width() * .6, r.bottom() - r.height() * .5), QPointF(r.right() - 1, r.top() + 2)}));
    p.setPen(pen(green, 2));
    p.drawPolyline(QPolygonF({QPointF(r.left() + 2, r.bottom() - 2), QPointF(r.left() + r.width() * .45, r.bottom() - r.height() * .3),
                              QPointF(r.right() - 1, r.top() + r.height() * .3)}));
}

// A small round button with a sign; state 0 normal, 1 pressed, 2 unavailable.
void signButton(const QString& name, bool plus, int state)
{
    save(name, 16, 16, [=](QPainter& p) {
        // The pressed state turns the shading round: normally it runs from light at the top (252)
        // to darker (205), when pressed from dark (120) to lighter (170), so the button looks sunk
        // in.
        const QColor top = state == 1 ? QColor(120, 130, 145) : state == 2 ? QColor(238, 238, 238) : QColor(252, 252, 252);
        const QColor bottom = state == 1 ? QColor(170, 178, 190) : state == 2 ? QColor(225, 225, 225) : QColor(205, 210, 218);
        QLinearGradient g(0, 0, 0, 16);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setBrush(g);
        p.setPen(pen(state == 2 ? QColor(195, 195, 195) : QColor(95, 100, 110), 1));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(pen(state == 2 ? QColor(185, 185, 185) : state == 1 ? Qt::white : ink, 2));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        // The horizontal bar is drawn for both signs. The vertical one turns the minus into a
        // plus.
        if (plus)
            p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    });
}

// The web window's back button, 24x24: state 0 unavailable, 1 available, 2 pressed.
void backButton(const QString& name, int state)
{
    save(name, 24, 24, [=](QPainter& p) {
        QLinearGradient g(0, 0, 0, 24);
        // The state numbers differ from those of signButton: 0 is unavailable here and 2 is
        // pressed. The unavailable button keeps the normal shading and differs in its outline and
        // arrow.
        g.setColorAt(0, state == 2 ? QColor(175, 185, 200) : QColor(250, 251, 253));
        g.setColorAt(1, state == 2 ? QColor(130, 140, 158) : QColor(208, 213, 222));
        p.setBrush(g);
        p.setPen(pen(state == 0 ? QColor(175, 178, 185) : QColor(95, 102, 115), 1));
        p.drawEllipse(QRectF(1, 1, 22, 22));
        const QColor arrow = state == 0 ? QColor(180, 183, 190) : state == 2 ? QColor(25, 70, 140) : blue;
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        // The arrow is symmetrical about y 12, the middle of the button, with its tip at x 5 and
        // the shaft from 9.5 to 14.5.
        p.drawPolygon(QPolygonF({QPointF(5, 12), QPointF(12, 5.5), QPointF(12, 9.5), QPointF(18.5, 9.5),
                                 QPointF(18.5, 14.5), QPointF(12, 14.5), QPointF(12, 18.5)}));
    });
}

// The check-all button, 16x16: a box with a tick.
void checkBox(const QString& name, bool rounded, bool pressed)
{
    save(name, 16, 16, [=](QPainter& p) {
        QLinearGradient g(0, 0, 0, 16);
        // Pressing changes the shading and the colour of the tick, while the shape of the box
        // depends on the other flag alone.
        g.setColorAt(0, pressed ? QColor(180, 195, 215) : Qt::white);
        g.setColorAt(1, pressed ? QColor(140, 160, 190) : QColor(215, 220, 228));
        p.setBrush(g);
        p.setPen(pen(QColor(90, 100, 115), 1));
        if (rounded)
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        else
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(pen(pressed ? QColor(20, 40, 80) : ink, 2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
    });
}

void closeWidget(const QString& name, QColor fill)
{
    save(name, 14, 14, [=](QPainter& p) {
        p.setPen(Qt::NoPen);
        // The cross is the same in the three states of this widget, so the colour passed in is
        // what tells them apart.
        p.setBrush(fill);
        p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        p.setPen(pen(Qt::white, 1.8));
        p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
    });
}

void orangeArrow(const QString& name, bool pressed)
{
    save(name, 14, 14, [=](QPainter& p) {
        // The centre of the gradient lies up and to the left of the middle, which makes the disc
        // look lit from there.
        QRadialGradient g(QPointF(5, 4), 10);
        g.setColorAt(0, pressed ? QColor(220, 110, 10) : QColor(255, 200, 120));
        g.setColorAt(1, pressed ? QColor(170, 80, 0) : orange);
        p.setBrush(g);
        p.setPen(pen(QColor(160, 80, 10), 1));
        p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(5, 3.5), QPointF(10.5, 7), QPointF(5, 10.5)}));
    });
}

void pencil(const QString& name, bool on)
{
    save(name, 32, 32, [=](QPainter& p) {
        if (on)
            toggledGround(p, QColor(205, 220, 240));
        // The pencil is drawn upright around the origin and turned as a whole, which keeps the
        // shapes simple. The tip at 0, 13 ends up near 6.8, 25.2, in the lower left. The ground
        // above must be drawn before this, or it would be turned too.
        p.translate(16, 16);
        p.rotate(45);
        p.setPen(pen(QColor(110, 80, 20), 1.2));
        p.setBrush(QColor(245, 195, 60));
        p.drawRect(QRectF(-4, -13, 8, 18));            // body
        p.setBrush(QColor(235, 150, 160));
        p.drawRect(QRectF(-4, -15, 8, 3));             // eraser
        p.setBrush(QColor(240, 215, 170));
        p.drawPolygon(QPolygonF({QPointF(-4, 5), QPointF(4, 5), QPointF(0, 13)}));
        p.setBrush(ink);
        // The lead follows the slope of the wood: 2.7 above the tip the cone is about 1.35 wide to
        // each side, hence the 1.3.
        p.drawPolygon(QPolygonF({QPointF(-1.3, 10.3), QPointF(1.3, 10.3), QPointF(0, 13)}));
    });
}

void paintBucket(const QString& name, bool on)
{
    save(name, 32, 32, [=](QPainter& p) {
        if (on)
            toggledGround(p, QColor(205, 220, 240));
        // The paint is coloured when the tool is on and grey when it is off, so the two states
        // differ in more than the ground.
        const QColor paint = on ? QColor(220, 60, 60) : QColor(160, 160, 165);
        p.setPen(pen(ink, 1.5));
        p.setBrush(QColor(200, 205, 215));
        p.drawPolygon(QPolygonF({QPointF(6, 11), QPointF(20, 11), QPointF(18, 27), QPointF(8, 27)}));
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock,
        // so this is the upper half of the ellipse.
        p.drawArc(QRectF(7, 4, 12, 12), 0, 180 * 16); // handle
        p.setPen(Qt::NoPen);
        p.setBrush(paint);
        p.drawRect(QRectF(7, 11.5, 12, 4));
        QPainterPath drip;
        drip.moveTo(20, 12);
        drip.cubicTo(27, 13, 27, 20, 26, 24);
        // The drip runs out from the rim at the right, down to about 27 and back up to the rim,
        // where it is closed by the fill.
        drip.cubicTo(25, 27, 22, 27, 22, 24);
        drip.cubicTo(22, 20, 23, 16, 20, 14);
        p.drawPath(drip);
    });
}

void key(const QString& name, bool down)
{
    save(name, 32, 32, [=](QPainter& p) {
        if (down)
            toggledGround(p, QColor(190, 205, 228));
        const QColor metal = down ? QColor(200, 150, 20) : QColor(225, 180, 40);
        p.setPen(pen(QColor(120, 85, 10), 1.5));
        p.setBrush(metal);
        QPainterPath k;
        k.addEllipse(QRectF(3, 9, 13, 13));
        k.addRect(QRectF(14, 13.5, 15, 4));
        k.addRect(QRectF(22, 17, 3, 5));
        k.addRect(QRectF(26, 17, 3, 4));
        // The parts overlap, the shaft starting at 14 inside the head that ends at 16.
        // simplified() joins them into one outline, so no inner edges are drawn.
        p.drawPath(k.simplified());
        // The hole is not cut out but painted in the colour of the ground for the pressed key, and
        // in white otherwise. A change to the pressed ground colour has to be made here as well.
        p.setBrush(down ? QColor(190, 205, 228) : Qt::white);
        p.drawEllipse(QRectF(6.5, 13, 5, 5));
    });
}

// A small report page with a title bar and lines of content, drawn by kind.
void thumbnail(const QString& name, const std::function<void(QPainter&)>& content)
{
    // Capturing by reference works because save() calls the function before it returns. The sheet
    // spans 4.5 to 91.5 across and 4.5 to 119.5 down, and the content has to fit under the title
    // bar, which ends at 17.
    save(name, 96, 124, [&](QPainter& p) {
        p.setPen(pen(QColor(150, 155, 165), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 4.5, 87, 115));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(QRectF(10, 10, 76, 7));
        content(p);
    }, QColor(236, 238, 242));
}

void tableRows(QPainter& p, qreal top, int rows, int cols)
{
    p.setPen(pen(QColor(170, 175, 185), 0.8));
    // The loop includes the last value because n rows need n + 1 lines. Rows are 6 apart, so a
    // table from 40 with 10 rows ends at 100.
    for (int r = 0; r <= rows; ++r)
        p.drawLine(QPointF(10, top + r * 6), QPointF(86, top + r * 6));
    for (int c = 0; c <= cols; ++c) {
        // The 76.0 forces a floating point division. With whole numbers 11 columns would be 6 wide
        // instead of about 6.9, and the table would stop short of the right edge.
        const qreal x = 10 + 76.0 * c / cols;
        p.drawLine(QPointF(x, top), QPointF(x, top + rows * 6));
    }
}

void textLines(QPainter& p, qreal top, int lines)
{
    p.setPen(pen(QColor(175, 180, 190), 1.4));
    // Lines are 5 apart, and the third of each three is shorter, like the end of a paragraph.
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(10, top + i * 5), QPointF(i % 3 == 2 ? 60 : 86, top + i * 5));
}

} // namespace

// The product icon, drawn on a 64 x 64 grid and scaled to the size asked for; below 32 pixels
// the initials would be a smudge, so the small sizes show the chart alone.
void appIcon(QPainter& p, int size)
{
    // From here on coordinates are on the 64 grid: at size 16 the factor is 0.25, so a pen of 4
    // comes out one pixel wide.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(60, 125, 205));
    g.setColorAt(1, QColor(25, 65, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setPen(pen(QColor(255, 255, 255, 90), 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(10, 10 + i * 10), QPointF(54, 10 + i * 10));
    p.setPen(pen(QColor(120, 230, 140), 4));
    p.drawPolyline(QPolygonF({QPointF(10, 42), QPointF(24, 32), QPointF(34, 35), QPointF(54, 14)}));
    p.setPen(pen(Qt::white, 3));
    p.drawPolyline(QPolygonF({QPointF(10, 46), QPointF(30, 38), QPointF(54, 26)}));
    if (size < 32)
        return;
    QFont font("Liberation Sans");
    font.setBold(true);
    // The font size is in grid units too, so at 32 pixels the letters are 7.5 pixels high and at
    // 64 they are 15.
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 44, 60, 16), Qt::AlignCenter, "KVR");
}

int main(int argc, char** argv)
{
    // Has to exist before text is drawn, since Qt's fonts depend on it.
    QGuiApplication app(argc, argv);
    // "--icons DIR" writes only the desktop icons, DIR/<n>x<n>/apps/kvr.png, for the icon theme.
    if (argc > 2 && QByteArray(argv[1]) == "--icons") {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // Both places of %1 are filled by the one argument, so size 48 gives DIR/48x48/apps.
            // The shared folder is changed before each save.
            outDir = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1x%1/apps").arg(size);
            // Creates missing parent folders as well and does no harm if the folder is already
            // there.
            QDir().mkpath(outDir);
            save("kvr.png", size, size, [size](QPainter& p) { appIcon(p, size); });
        }
        // Leaves before the other pictures, so this mode touches nothing but the icon folders.
        return failures == 0 ? 0 : 1;
    }
    // The default is relative to the directory the program is started in, not to the program
    // itself.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");

    // Web window back button
    backButton("backoff.gif", 0);
    backButton("backon.gif", 1);
    backButton("backdown.gif", 2);

    // Help topic list: selected row, stretched over the cell
    save("LibrarySelection.tif", 32, 20, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 20);
        g.setColorAt(0, QColor(110, 160, 225));
        g.setColorAt(1, QColor(40, 100, 185));
        p.fillRect(QRect(0, 0, 32, 20), g);
        // One darker row at the top edge. It is filled as a rectangle and not stroked, so it
        // covers exactly one pixel row.
        p.fillRect(QRect(0, 0, 32, 1), QColor(85, 135, 205));
    });

    // Cursor picture: the tick's bottom point at x 7, y 15
    save("checkmark.png", 16, 16, [](QPainter& p) {
        const QPolygonF tick({QPointF(2, 10), QPointF(7, 14.5), QPointF(14, 2)});
        // The white tick is wider and goes first. The black one over it leaves a rim of 1.15 on
        // each side, which keeps the pointer visible on dark and on light grounds.
        p.setPen(pen(Qt::white, 4.5));
        p.drawPolyline(tick);
        p.setPen(pen(Qt::black, 2.2));
        p.drawPolyline(tick);
    });

    // Reports tab thumbnails
    thumbnail("COreport.jpg", [](QPainter& p) {
        textLines(p, 24, 3);
        // The parts are spaced to follow one another: the table runs from 40 to 100 and the
        // closing lines start at 106.
        tableRows(p, 40, 10, 4);
        textLines(p, 106, 2);
    });
    thumbnail("graphpage.jpg", [](QPainter& p) {
        p.save();
        p.translate(6, 20);
        // The chart's rectangle becomes 11.2 to 84 across and 25.2 to 92.8 down, which leaves room
        // for the text from 98. The pens are scaled too. The text below uses normal coordinates
        // again, hence the restore.
        p.scale(2.6, 2.6);
        growthChart(p, QRectF(2, 2, 28, 26));
        p.restore();
        textLines(p, 98, 4);
    });
    thumbnail("analysispage.jpg", [](QPainter& p) {
        tableRows(p, 22, 5, 6);
        textLines(p, 56, 2);
        // The blocks fill the sheet without touching: the tables run from 22 to 52, 68 to 92 and
        // 96 to 114, with the text lines between the first two.
        tableRows(p, 68, 4, 3);
        tableRows(p, 96, 3, 5);
    });
    thumbnail("pertpage.jpg", [](QPainter& p) {
        // Fifteen rows of 6 from 22 end at 112, just above the text line at 114. One more row
        // would run over it.
        tableRows(p, 22, 15, 11);
        textLines(p, 114, 1);
    });

    // Graph scale buttons
    signButton("plus_off.png", true, 0);
    signButton("plus_on.png", true, 1);
    signButton("plus_ghost.png", true, 2);
    signButton("minus_off.png", false, 0);
    signButton("minus_on.png", false, 1);
    signButton("minus_ghost.png", false, 2);

    // Source list row icons, 16x16
    save("library.png", 16, 16, [](QPainter& p) {
        const QColor spines[] = {QColor(60, 110, 180), QColor(180, 70, 60), QColor(60, 140, 90)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(pen(ink, 0.8));
            p.setBrush(spines[i]);
            // The middle book starts 1.5 lower and is 1.5 shorter, so the three stand on the same
            // level at 13.5.
            p.drawRect(QRectF(1.5 + i * 4.5, 2.5 + (i == 1 ? 1.5 : 0), 3.5, 11 - (i == 1 ? 1.5 : 0)));
        }
        p.save();
        // Moving the origin to the book's top before turning makes it lean around that point. The
        // restore brings back the upright grid for the shelf line.
        p.translate(14, 3);
        p.rotate(15);
        p.setBrush(QColor(200, 160, 60));
        p.drawRect(QRectF(-2, 0, 3.5, 10.5));
        p.restore();
        p.setPen(pen(ink, 1.2));
        p.drawLine(QPointF(0.5, 14.5), QPointF(15.5, 14.5));
    });
    save("playlist.png", 16, 16, [](QPainter& p) {
        p.setPen(pen(QColor(150, 110, 30), 1));
        p.setBrush(QColor(245, 205, 100));
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                 QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
        p.setPen(pen(QColor(150, 110, 30), 1));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(4, 7.5 + i * 2), QPointF(12, 7.5 + i * 2));
    });
    save("InvestPortIcon.png", 16, 16, [](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            p.setPen(pen(QColor(150, 110, 20), 1));
            p.setBrush(QColor(240, 200, 70));
            // The discs are drawn from the bottom up, 3 apart but 5 high, so each new one covers
            // part of the one below and they read as a stack.
            p.drawEllipse(QRectF(2, 9.5 - i * 3, 12, 5));
        }
        p.setPen(pen(QColor(150, 110, 20), 1.2));
        p.drawLine(QPointF(8, 4.8), QPointF(8, 8.2));
    });

    // Library toolbar, 32x32
    save("portfoliocase.png", 32, 32, [](QPainter& p) { briefcase(p); });
    save("portfoliocase_delete.png", 32, 32, [](QPainter& p) { briefcase(p); deleteBadge(p); });
    save("Piggyicon.png", 32, 32, [](QPainter& p) { piggy(p); });
    save("PiggyBankIcon_delete.png", 32, 32, [](QPainter& p) { piggy(p); deleteBadge(p); });
    save("DeleteStockicon1.png", 32, 32, [](QPainter& p) {
        page(p, QRectF(5.5, 2.5, 19, 25));
        p.setPen(pen(blue, 1.8));
        p.drawPolyline(QPolygonF({QPointF(8.5, 20), QPointF(12, 15), QPointF(15, 17), QPointF(20, 10)}));
        deleteBadge(p);
    });
    save("KVR_toolbar_icon.png", 32, 32, [](QPainter& p) {
        whiteFrame(p);
        growthChart(p, QRectF(5, 5, 22, 21));
    });
    save("CAR_toolbar_icon.png", 32, 32, [](QPainter& p) {
        whiteFrame(p);
        const int heights[] = {14, 20, 10, 17};
        const QColor colours[] = {blue, green, blue, green};
        p.setPen(pen(ink, 1));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            // The extra 1.5 from the third bar on splits the four into two pairs, at x 5.5 and 11,
            // then 18 and 23.5. Subtracting the height from 26.5 stands them on the base line.
            p.drawRect(QRectF(5.5 + i * 5.5 + (i >= 2 ? 1.5 : 0), 26.5 - heights[i], 4.5, heights[i]));
        }
        p.drawLine(QPointF(4, 26.5), QPointF(28, 26.5));
    });
    save("PAR_toolbar_icon.png", 32, 32, [](QPainter& p) {
        whiteFrame(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(215, 228, 245));
        // The tint of the heading row goes first, so that the grid lines stay visible on top of
        // it.
        p.drawRect(QRectF(5, 5, 22, 5));
        p.setPen(pen(QColor(140, 145, 155), 0.8));
        // Five lines enclose four rows of 5.5, from 5 to 27, which is the height the column lines
        // below use as well.
        for (int r = 0; r <= 4; ++r)
            p.drawLine(QPointF(5, 5 + r * 5.5), QPointF(27, 5 + r * 5.5));
        p.drawLine(QPointF(14, 5), QPointF(14, 27));
        p.drawLine(QPointF(20.5, 5), QPointF(20.5, 27));
        p.setPen(Qt::NoPen);
        const QColor zones[] = {green, orange, green, red};
        for (int r = 0; r < 4; ++r) {
            p.setBrush(zones[r]);
            p.drawEllipse(QRectF(22.5, 6.5 + r * 5.5 + (r ? 0 : 0), 3, 3));
        }
    });
    save("GlobeIcon.png", 32, 32, [](QPainter& p) {
        QRadialGradient g(QPointF(12, 11), 16);
        g.setColorAt(0, QColor(130, 190, 245));
        g.setColorAt(1, QColor(30, 95, 175));
        p.setPen(pen(QColor(20, 60, 120), 1.5));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(pen(QColor(235, 245, 255, 200), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 3, 12, 26));
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        // The upper half of one ellipse and, in the next line, the lower half of another, starting
        // at 180 degrees. They curve away from the equator as circles of latitude do.
        p.drawArc(QRectF(4, 6, 24, 8), 0, 180 * 16);
        p.drawArc(QRectF(4, 18, 24, 8), 180 * 16, 180 * 16);
    });
    save("QuoteIcon.png", 32, 32, [](QPainter& p) {
        // A price tag with a rising arrow.
        QPainterPath tag;
        tag.moveTo(3, 10);
        tag.lineTo(9, 4);
        tag.lineTo(28, 4);
        tag.lineTo(28, 16);
        tag.lineTo(9, 16);
        tag.closeSubpath();
        p.setPen(pen(QColor(30, 100, 50), 1.5));
        p.setBrush(QColor(200, 235, 205));
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 8.5, 3, 3));
        p.setPen(pen(QColor(30, 100, 50), 1.4));
        // The bars grow from the base at 13: their tops are at 10, 8 and 6.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(13 + i * 5, 13), QPointF(13 + i * 5, 13 - 3 - i * 2));
        p.setPen(pen(green, 3));
        p.drawLine(QPointF(6, 28), QPointF(18, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        // The arrow head is filled separately, with its point at 22, 17 and its base across the
        // end of the line, so the round line end disappears under it.
        p.drawPolygon(QPolygonF({QPointF(22, 17), QPointF(14.5, 18), QPointF(19, 24)}));
    });
    save("PrinterIcon.png", 32, 32, [](QPainter& p) {
        p.setPen(pen(QColor(90, 95, 105), 1.2));
        p.setBrush(Qt::white);
        // The sheet reaches down to 13.5 and is drawn before the body, which starts at 11.5 and
        // covers its end, so it looks pushed in from behind.
        p.drawRect(QRectF(9.5, 3.5, 13, 10));             // paper in
        QLinearGradient g(0, 11, 0, 24);
        g.setColorAt(0, QColor(215, 218, 224));
        g.setColorAt(1, QColor(150, 155, 165));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(3.5, 11.5, 25, 12), 2.5, 2.5);
        p.setBrush(QColor(80, 85, 95));
        p.drawRect(QRectF(7.5, 19.5, 17, 2));
        p.setBrush(Qt::white);
        // Drawn after the slot, which ends at the same 21.5, so the sheet seems to come out of it
        // and lies over the body's lower edge.
        p.drawRect(QRectF(9.5, 21.5, 13, 8));             // paper out
        p.setPen(pen(QColor(160, 165, 175), 1));
        p.drawLine(QPointF(12, 24.5), QPointF(20, 24.5));
        p.drawLine(QPointF(12, 27), QPointF(18, 27));
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QRectF(23, 14.5, 2.5, 2.5));
    });

    // Comparison and PAR toolbars
    pencil("pencil_off.png", false);
    pencil("pencil_on.png", true);
    paintBucket("paintbucket_on.png", true);
    paintBucket("paintbucket_off.png", false);
    key("keyicon.png", false);
    key("Keyicon_down.png", true);

    // Library window check-all button
    checkBox("MACcheckmark.png", true, false);
    checkBox("WINcheckmark.png", false, false);
    checkBox("WINcheckmark_down.png", false, true);

    // About window: the program's icon
    save("KVR4icon.png", 64, 64, [](QPainter& p) { appIcon(p, 64); });

    // Analysis window: payout box close widget, orange arrow buttons
    closeWidget("closewidget.png", QColor(150, 155, 165));
    // The three files have to keep the same size and cross, so that swapping them under the mouse
    // changes the colour and nothing jumps.
    closeWidget("closewidget_hover.png", QColor(215, 70, 60));
    closeWidget("closewidget_clicked.png", QColor(150, 35, 30));
    orangeArrow("OrangeArrow.png", false);
    orangeArrow("OrangeArrow_pressed.png", true);

    // News reader: a plain masthead of our own for the feed
    save("ZacksLogo.jpg", 140, 32, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(25, 65, 130));
        // The drawn sheet icon takes the square on the left, 32 wide. The text starts at 38, which
        // leaves a gap of 6.
        p.drawRect(QRectF(0, 0, 32, 32));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 7, 20, 18));
        p.setPen(pen(QColor(25, 65, 130), 1.5));
        // The first line is longer than the three below it and stands for a headline over its
        // text.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(9, 11 + i * 4), QPointF(i == 0 ? 23 : 18, 11 + i * 4));
        QFont font("Liberation Sans");
        font.setBold(true);
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(QColor(25, 65, 130));
        p.drawText(QRectF(38, 0, 100, 32), Qt::AlignVCenter | Qt::AlignLeft, "Stock News");
    }, Qt::white);

    // A single failed picture is enough for exit code 1, so a script that runs this can notice it
    // although the other files were written.
    return failures == 0 ? 0 : 1;
}
