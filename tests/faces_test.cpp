// Tests of the card faces: the committed PNG files' pixels, embedded raw and shared, not decoded.
#include "form1.h"
#include "recording_sound.h"
#include "scripted_random.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr qsizetype face_bytes = 59 * 95 * 4;

// The PNG files are the source of the art; they are read from the tree this test was built from.
QImage committed_face(int c)
{
    char name[32];
    std::snprintf(name, sizeof name, "../assets/faces/%02d.png", c);
    return QImage(QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(QString::fromLatin1(name)));
}

class Faces : public testing::Test {
protected:
    ScriptedRandom random;
    RecordingSound sound;
    Form1 form{random, sound};
};

TEST_F(Faces, ShowTheCommittedPngFiles)
{
    for (int c = 0; c < 52; ++c) {
        const QImage png = committed_face(c);
        ASSERT_FALSE(png.isNull()) << "cannot read the PNG file of face " << c;
        EXPECT_EQ(form.face(c)->toImage().convertToFormat(QImage::Format_RGB32),
                  png.convertToFormat(QImage::Format_RGB32))
            << "face " << c;
    }
}

// A face object that decoded or copied its pixels would point elsewhere.
TEST_F(Faces, ShareTheUncompressedPixelsOfTheProgram)
{
    const QResource pack(QStringLiteral(":/faces.rgb32"));
    ASSERT_TRUE(pack.isValid());
    EXPECT_EQ(pack.compressionAlgorithm(), QResource::NoCompression);
    ASSERT_EQ(pack.size(), face_bytes * 52);
    for (int c = 0; c < 52; ++c) {
        EXPECT_EQ(form.face(c)->toImage().constBits(), pack.data() + face_bytes * c)
            << "face " << c;
    }
}

} // namespace
