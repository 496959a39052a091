// Draws the 52 card faces and the window icon as the PNG files kept in the tree, and packs the
// faces into the raw pixels the game embeds.
#include "face_pack.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr int face_width = face_pack::width;
constexpr int face_height = face_pack::height;

const std::array<const char*, 13> rank_labels{"2", "3", "4", "5", "6", "7", "8", "9", "10",
                                              "J", "D", "K", "A"};
// Diamonds, hearts, spades, clubs.
const std::array<char16_t, 4> suit_symbols{u'\u2666', u'\u2665', u'\u2660', u'\u2663'};

QImage draw_face(int card)
{
    const int rank = card / 4;
    const int suit = card % 4;

    QImage face(face_width, face_height, QImage::Format_RGB888);
    face.fill(Qt::white);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0.75, 0.75, face_width - 1.5, face_height - 1.5), 6, 6);

    QFont suit_font(QStringLiteral("DejaVu Sans"));
    suit_font.setPixelSize(34);
    painter.setFont(suit_font);
    painter.drawText(QRectF(0, 6, face_width, 40), Qt::AlignCenter,
                     QString(QChar(suit_symbols[static_cast<std::size_t>(suit)])));

    const bool numeral = rank <= 8;
    QFont rank_font(numeral ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    rank_font.setPixelSize(rank == 8 ? 28 : 34);
    rank_font.setBold(true);
    painter.setFont(rank_font);
    painter.drawText(QRectF(0, 48, face_width, 40), Qt::AlignCenter,
                     QString::fromLatin1(rank_labels[static_cast<std::size_t>(rank)]));
    return face;
}

// 32 x 32 in 16 colours: three upright rectangles fanned from the top left, back to front.
QImage draw_icon()
{
    QImage icon(32, 32, QImage::Format_Indexed8);
    QList<QRgb> colours{qRgba(0, 0, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(255, 0, 255)};
    while (colours.size() < 16)
        colours.append(qRgb(0, 0, 0));
    icon.setColorTable(colours);
    icon.fill(0);

    const std::array<QRect, 3> cards{QRect(2, 1, 15, 21), QRect(8, 5, 15, 21), QRect(15, 10, 15, 21)};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        for (int y = cards[i].top(); y <= cards[i].bottom(); ++y) {
            for (int x = cards[i].left(); x <= cards[i].right(); ++x)
                icon.setPixel(x, y, static_cast<uint>(i + 1));
        }
    }
    return icon;
}

// The game shares these bytes as its face objects without decoding them: each face in turn, in
// the byte order of the machine that builds the game, rows top to bottom without padding.
bool pack_faces(const QDir& faces, const QString& out_file)
{
    QSaveFile out(out_file);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(out_file));
        return false;
    }
    for (int c = 0; c < face_pack::count; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d.png", c);
        const QImage face(faces.filePath(QString::fromLatin1(name)));
        if (face.size() != QSize(face_width, face_height) || face.hasAlphaChannel()) {
            std::fprintf(stderr, "make_assets: %s is not an opaque %d x %d face\n",
                         qPrintable(faces.filePath(QString::fromLatin1(name))), face_width,
                         face_height);
            return false;
        }
        const QImage pixels = face.convertToFormat(face_pack::format);
        for (int y = 0; y < face_height; ++y)
            out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), face_pack::line_bytes);
    }
    // A failed write leaves the earlier file, if any, in place of a torn one.
    if (!out.commit()) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(out_file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--pack") == 0) {
        return pack_faces(QDir(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[3]))
            ? 0
            : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <assets folder>\n"
                             "       make_assets --pack <faces folder> <out file>\n");
        return 2;
    }
    // Drawing text needs the fonts of a GUI application; packing needs none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("faces")) || !out.mkpath(QStringLiteral("icon")))
        return 1;

    for (int c = 0; c < 52; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "faces/%02d.png", c);
        if (!draw_face(c).save(out.filePath(QString::fromLatin1(name))))
            return 1;
    }
    return draw_icon().save(out.filePath(QStringLiteral("icon/zelmora.png"))) ? 0 : 1;
}
