// bench_imaging generate <width> <height> <out.jpg>
//   writes a test photo: a textured gradient with a red 64 x 64 block at the top-left corner.
// bench_imaging rotate <in.jpg> <out.jpg> <repeats>
//   load, rotate 90 degrees clockwise, save as JPEG; prints "<ms per picture> <peak memory MB>".
// bench_imaging open <in.jpg> <undo.bmp> <repeats>
//   the open-picture path: load, fit into a 265 x 300 view and draw it, save the undo copy (BMP).
// bench_imaging check <picture> <width> <height> <corner>
//   checks the size and that the red block lies at the corner (tl, tr, bl, br); exit code 1 when
//   not.
#include "bench/support/offscreen.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/image_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kBlock = 64;

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int generate(int width, int height, const QString& out)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(32));
            line[x]
                = qRgb((x * 200 / width) + noise / 2, (y * 200 / height) + noise / 2, 80 + noise);
        }
    }
    QPainter painter(&image);
    painter.fillRect(0, 0, kBlock, kBlock, Qt::red);
    painter.end();
    saveImage(image, out);
    return 0;
}

int rotate(const QString& in, const QString& out, int repeats)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        saveImage(rotateImage(loadImage(in), -90), out);
    std::printf("%.1f %ld\n", double(timer.elapsed()) / repeats, peakMegabytes());
    return 0;
}

int open(const QString& in, const QString& undo, int repeats)
{
    ImageView view;
    view.resize(265, 300);
    QPixmap screen(view.size());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i) {
        view.loadFromFile(in);
        view.fit();
        view.render(&screen);
        view.saveToFile(undo);
    }
    std::printf("%.1f %ld\n", double(timer.elapsed()) / repeats, peakMegabytes());
    return 0;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

int check(const QString& path, int width, int height, const QString& corner)
{
    const QImage image = loadImage(path);
    const int inset = kBlock / 2;
    const int x = corner.endsWith(QLatin1Char('r')) ? image.width() - inset : inset;
    const int y = corner.startsWith(QLatin1Char('b')) ? image.height() - inset : inset;
    const bool ok = image.width() == width && image.height() == height
        && image.rect().contains(x, y) && isRed(image.pixel(x, y));
    if (!ok)
        std::printf("check failed: %s is %dx%d, red at %s: %s\n", qPrintable(path), image.width(),
            image.height(), qPrintable(corner),
            image.rect().contains(x, y) && isRed(image.pixel(x, y)) ? "yes" : "no");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessAsked();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 4 && args[0] == QLatin1String("generate"))
            return generate(args[1].toInt(), args[2].toInt(), args[3]);
        if (args.size() == 4 && args[0] == QLatin1String("rotate"))
            return rotate(args[1], args[2], args[3].toInt());
        if (args.size() == 4 && args[0] == QLatin1String("open"))
            return open(args[1], args[2], args[3].toInt());
        if (args.size() == 5 && args[0] == QLatin1String("check"))
            return check(args[1], args[2].toInt(), args[3].toInt(), args[4]);
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    std::fprintf(stderr, "usage: see the head of bench_imaging.cpp\n");
    return 2;
}
