// The game window's design: the table, the 52 card image boxes, the pick frame, the holder and the buttons.
#include "form1.h"

#include "design.h"
#include "face_pack.h"

#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QResource>

#include <cstdint>

namespace {

// The build packs the faces as raw pixels, one after the other. Kept uncompressed in the program,
// they become the face objects without a copy.
void share_faces(std::array<QPixmap, 52>& faces)
{
    const QResource pack(QString::fromLatin1(face_pack::resource));
    // QImage reads the pixels as whole words, so they must lie on a word boundary.
    if (pack.compressionAlgorithm() != QResource::NoCompression
        || pack.size() != face_pack::face_bytes * face_pack::count
        || reinterpret_cast<std::uintptr_t>(pack.data()) % alignof(QRgb) != 0) {
        qFatal("The card faces resource is not the pixels the build packs");
    }
    for (std::size_t c = 0; c < faces.size(); ++c) {
        faces[c] = QPixmap::fromImage(
            QImage(pack.data() + face_pack::face_bytes * static_cast<qsizetype>(c), face_pack::width,
                   face_pack::height, face_pack::line_bytes, face_pack::format));
    }
}

} // namespace

Form1::Form1(RandomSource& random, SoundPlayer& sound, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , random_(random)
    , sound_(sound)
{
    setWindowTitle(QStringLiteral("Zelmora"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/zelmora.png")));
    setGeometry(design::rect(design::window_left, design::window_top, design::client_width,
                             design::client_height));
    setFixedSize(size());

    QPalette table = palette();
    table.setColor(QPalette::Window, design::table_green);
    setPalette(table);
    setAutoFillBackground(true);

    share_faces(faces_);

    for (int p = 0; p < 52; ++p) {
        ImageBox* box = new ImageBox(this);
        box->setGeometry(design::card_rect(p));
        box->setPicture(face(p));
        connect(box, &ImageBox::clicked, this,
                [this, p] { Image1_Click(static_cast<std::int16_t>(p)); });
        Image1[static_cast<std::size_t>(p)] = box;
    }

    // Made after the boxes, so that it is drawn in front of them.
    Shape1[0] = new PickFrame(this);
    Shape1[0]->resize(design::pixels(design::card_width), design::pixels(design::card_height));
    Shape1[0]->hide();

    imgTmp = new ImageBox(this);
    imgTmp->hide();

    cmdNew = new QPushButton(QStringLiteral("New"), this);
    cmdNew->setGeometry(design::rect(design::new_left, design::button_top, design::button_width,
                                     design::button_height));
    cmdHint = new QPushButton(QStringLiteral("Hint"), this);
    cmdHint->setGeometry(design::rect(design::hint_left, design::button_top, design::button_width,
                                      design::button_height));
    for (QPushButton* button : {cmdNew, cmdHint}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    setTabOrder(cmdNew, cmdHint);
    cmdNew->setFocus();
    connect(cmdNew, &QPushButton::clicked, this, &Form1::cmdNew_Click);
    connect(cmdHint, &QPushButton::clicked, this, &Form1::cmdHint_Click);
}

// The window's load event: raised once, before the window is first shown.
void Form1::setVisible(bool visible)
{
    if (visible && !loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QWidget::setVisible(visible);
}
