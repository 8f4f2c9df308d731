// Draws the program's pictures into a resources folder: the banner (banner.jpg, and
// banner@2x.jpg for screens at twice the density), the icon at every size the desktop's icon theme
// asks for (icon16.png … icon256.png), the same icon as a scalable picture (tamvelor.svg) and the
// Windows icon (tamvelor.ico). Everything is painted from code with a fixed seed, so running it
// again gives the same pictures on the same fonts.
//
// With --covers, draws the sample catalogue's disc pictures into a covers folder instead
// (examples/covers: <StockId>.jpg, and one .png).
//
//   tamvelor_make_art <resources folder>
//   tamvelor_make_art --covers <covers folder>

#include "ui/look/metrics.h"
#include "ui/look/palette.h"

#include <QColor>
#include <QConicalGradient>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int BannerWidth = tamvelor::metrics::kBannerSize.width();
constexpr int BannerHeight = tamvelor::metrics::kBannerSize.height();
constexpr int JpegQuality = 90;

// The window's own colours.
const QColor Mauve = QColor::fromRgb(tamvelor::palette::kMauve);
const QColor DarkMauve = QColor::fromRgb(tamvelor::palette::kColumn);
const QColor LightBox = QColor::fromRgb(tamvelor::palette::kLight);

// The minimise and close buttons sit on the banner at x 760..792, y 4..20 and draw no face of
// their own. Nothing but the plain band goes into this corner, widened to whole 8 × 8 JPEG blocks
// so that no compression ringing from the address or a square reaches it either.
const QRect ButtonCorner(744, 0, BannerWidth - 744, 32);

// A small fixed-seed generator (xorshift32): the squares must land in the same places on every run
// and every platform, which std::rand and the distributions of <random> do not promise.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed)
        : m_state(seed) {}
    int below(int bound) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<std::uint32_t>(bound));
    }

private:
    std::uint32_t m_state;
};

QFont sansFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The disc, as the banner and the icon draw it: every figure the painter and the scalable picture
// share. Lengths are fractions of the disc's radius.
namespace disc {
// Silver, lit from the upper left: a radial gradient from a point up and left of the centre.
constexpr double SilverOffset = 0.35;
constexpr double SilverRadius = 1.6;
const struct {
    double at;
    QColor colour;
} SilverStops[] = {{0.0, QColor(0xFB, 0xFB, 0xFD)}, {0.55, QColor(0xC4, 0xC4, 0xCE)}, {1.0, QColor(0x86, 0x86, 0x94)}};
// A rainbow sheen turning counter-clockwise from 30 degrees, the colours evenly spread over the turn.
constexpr double SheenStartAngle = 30;
const QColor SheenColours[] = {QColor(255, 90, 90, 70),  QColor(255, 220, 80, 70),  QColor(90, 220, 120, 70),
                               QColor(80, 170, 255, 70), QColor(190, 110, 255, 70), QColor(255, 90, 90, 0),
                               QColor(255, 255, 255, 0), QColor(255, 90, 90, 70)};
// The clear plastic ring around the hole, and the hole.
constexpr double RingRadius = 0.38;
const QColor RingColour(0xEE, 0xEE, 0xF4, 200);
constexpr double HoleRadius = 0.17;
// The dark rim, half a unit inside the edge.
const QColor RimColour(0x5C, 0x5C, 0x6A);
double rimWidth(double radius) {
    return std::max(1.0, radius / 16);
}
} // namespace disc

// A silver disc with a rainbow sheen, a clear ring round the centre and the hole filled with holeBrush.
void paintDisc(QPainter& painter, QPointF centre, double radius, const QBrush& holeBrush) {
    painter.save();
    painter.setPen(Qt::NoPen);

    QRadialGradient silver(centre - QPointF(radius * disc::SilverOffset, radius * disc::SilverOffset),
                           radius * disc::SilverRadius);
    for (const auto& stop : disc::SilverStops)
        silver.setColorAt(stop.at, stop.colour);
    painter.setBrush(silver);
    painter.drawEllipse(centre, radius, radius);

    QConicalGradient sheen(centre, disc::SheenStartAngle);
    const int stops = static_cast<int>(std::size(disc::SheenColours));
    for (int i = 0; i < stops; ++i)
        sheen.setColorAt(static_cast<double>(i) / (stops - 1), disc::SheenColours[i]);
    painter.setBrush(sheen);
    painter.drawEllipse(centre, radius, radius);

    painter.setBrush(disc::RingColour);
    painter.drawEllipse(centre, radius * disc::RingRadius, radius * disc::RingRadius);
    painter.setBrush(holeBrush);
    painter.drawEllipse(centre, radius * disc::HoleRadius, radius * disc::HoleRadius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(disc::RimColour, disc::rimWidth(radius)));
    painter.drawEllipse(centre, radius - 0.5, radius - 0.5);
    painter.restore();
}

// Painted in banner units at `scale` device pixels each, so that the picture for dense screens
// is drawn afresh rather than enlarged.
QImage paintBanner(int scale) {
    QImage banner(BannerWidth * scale, BannerHeight * scale, QImage::Format_RGB32);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);

    // Light at the top, the window's dark mauve at the bottom; every row is one colour, which keeps
    // the buttons' corner calm.
    QLinearGradient band(0, 0, 0, BannerHeight);
    band.setColorAt(0.0, Mauve.lighter(106));
    band.setColorAt(0.6, Mauve);
    band.setColorAt(1.0, DarkMauve);
    painter.fillRect(QRect(0, 0, BannerWidth, BannerHeight), band);

    Scatter scatter(0x7A3E1u);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 170; ++i) {
        const int size = 2 + scatter.below(7);
        const QRect square(scatter.below(BannerWidth), scatter.below(BannerHeight), size, size);
        const int alpha = 25 + scatter.below(60);
        if (square.intersects(ButtonCorner))
            continue;
        painter.fillRect(square, QColor(255, 255, 255, alpha));
    }

    // A soft light behind the logo lifts it off the band.
    QRadialGradient glow(QPointF(90, 32), 130);
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(0, 0, 260, BannerHeight), glow);

    paintDisc(painter, QPointF(35, 32.5), 26, band);

    const QFont nameFont = sansFont(34, true);
    painter.setFont(nameFont);
    const QPointF nameBase(72, 40);
    painter.setPen(QColor(0x74, 0x48, 0x5A));
    painter.drawText(nameBase + QPointF(1.5, 1.5), QStringLiteral("Tamvelor"));
    painter.setPen(Qt::white);
    painter.drawText(nameBase, QStringLiteral("Tamvelor"));

    painter.setFont(sansFont(12, true));
    painter.setPen(LightBox);
    painter.drawText(QPointF(75, 56), QStringLiteral("каталог дисков"));

    // The shop's address at the upper right, ending short of the buttons' corner.
    const QFont addressFont = sansFont(13, true);
    painter.setFont(addressFont);
    const QRect addressBox(ButtonCorner.left() - 4 - 300, 4, 300, 17);
    painter.setPen(QColor(0x8A, 0x5A, 0x6E));
    painter.drawText(addressBox.translated(1, 1), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("tamvelor.test"));
    painter.setPen(Qt::white);
    painter.drawText(addressBox, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("tamvelor.test"));

    painter.end();
    return banner;
}

void failJpeg(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "make_art: JPEG encoder: %s\n", message);
    std::exit(1);
}

// Written with libjpeg itself, the library that reads it back at start-up. No chroma subsampling:
// the thin white letters on mauve would otherwise bleed colour.
bool writeJpeg(const QImage& image, const QString& path, int quality = JpegQuality) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = failJpeg;
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(buffer), static_cast<qint64>(size)) == static_cast<qint64>(size) &&
        file.commit();
    std::free(buffer);
    return written;
}

// The icon, designed on a 32-unit grid: the disc, whose hole shows what lies beneath the icon, and
// an eighth note at its upper left with a white rim that keeps it readable on dark and on silver.
namespace icon {
constexpr double Grid = 32;
const QPointF DiscCentre(18.5, 18.5);
constexpr double DiscRadius = 13.5;
const QColor NoteRimColour(255, 255, 255, 220);
constexpr double NoteRimWidth = 2.2;
const QColor NoteColour(Qt::black);
} // namespace icon

// The eighth note: head low on the left, stem up its right side and a flag falling to the right.
QPainterPath notePath() {
    QPainterPath note;
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 4.6, 3.3);
    note.addPath(QTransform().translate(6.2, 14.2).rotate(-24).map(head));
    note.addRect(QRectF(8.9, 1.5, 2.4, 12.5));
    QPainterPath flag;
    flag.moveTo(10.0, 1.5);
    flag.cubicTo(10.8, 4.6, 16.8, 5.6, 15.0, 12.0);
    flag.cubicTo(15.0, 9.0, 12.8, 7.2, 10.0, 5.6);
    flag.closeSubpath();
    note.addPath(flag);
    note.setFillRule(Qt::WindingFill);
    return note.simplified();
}

// Painted straight at its size, not scaled down from a large picture, so that the 16 px version
// stays sharp.
QImage paintIcon(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / icon::Grid, size / icon::Grid);

    paintDisc(painter, icon::DiscCentre, icon::DiscRadius, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(icon::DiscCentre, icon::DiscRadius * disc::HoleRadius, icon::DiscRadius * disc::HoleRadius);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QPainterPath note = notePath();
    painter.setPen(QPen(icon::NoteRimColour, icon::NoteRimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(note);
    painter.setPen(Qt::NoPen);
    painter.setBrush(icon::NoteColour);
    painter.drawPath(note);

    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// The SVG text of a number: at most three decimals, no trailing zeros.
QString svgNumber(double value) {
    QString text = QString::number(value, 'f', 3);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString svgPoint(QPointF point) {
    return svgNumber(point.x()) + QLatin1Char(',') + svgNumber(point.y());
}

QString svgColour(const QColor& colour) {
    QString text = QStringLiteral("fill=\"%1\"").arg(colour.name(QColor::HexRgb));
    if (colour.alpha() != 255)
        text += QStringLiteral(" fill-opacity=\"%1\"").arg(svgNumber(colour.alphaF()));
    return text;
}

QString svgStopColour(double at, const QColor& colour) {
    QString text = QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"").arg(svgNumber(at), colour.name());
    if (colour.alpha() != 255)
        text += QStringLiteral(" stop-opacity=\"%1\"").arg(svgNumber(colour.alphaF()));
    return text + QStringLiteral("/>");
}

QString svgPathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M") + svgPoint(element);
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") + svgPoint(element);
            break;
        case QPainterPath::CurveToElement:
            parts << QStringLiteral("C") + svgPoint(element) + QLatin1Char(' ') + svgPoint(path.elementAt(i + 1)) +
                         QLatin1Char(' ') + svgPoint(path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" Z");
}

// The colour of the sheen at a fraction of its turn, as the painter's conical gradient blends it.
QColor sheenColourAt(double at) {
    const int stops = static_cast<int>(std::size(disc::SheenColours));
    const double place = at * (stops - 1);
    const int below = std::clamp(static_cast<int>(place), 0, stops - 2);
    const double blend = place - below;
    const QColor& a = disc::SheenColours[below];
    const QColor& b = disc::SheenColours[below + 1];
    const auto mix = [blend](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * blend));
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

// The icon as a scalable picture, from the same figures as paintIcon. SVG has no conical gradient:
// the sheen is a fan of narrow wedges, each in the gradient's colour at its middle.
QByteArray iconSvg() {
    const QPointF centre = icon::DiscCentre;
    const double radius = icon::DiscRadius;
    const QPointF silverCentre = centre - QPointF(radius * disc::SilverOffset, radius * disc::SilverOffset);
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                          "viewBox=\"0 0 %1 %1\">\n")
               .arg(svgNumber(icon::Grid));
    svg += QStringLiteral("  <title>Tamvelor</title>\n  <defs>\n");
    svg += QStringLiteral("    <radialGradient id=\"silver\" gradientUnits=\"userSpaceOnUse\" cx=\"%1\" cy=\"%2\" "
                          "r=\"%3\">\n")
               .arg(svgNumber(silverCentre.x()), svgNumber(silverCentre.y()), svgNumber(radius * disc::SilverRadius));
    for (const auto& stop : disc::SilverStops)
        svg += QStringLiteral("      ") + svgStopColour(stop.at, stop.colour) + QLatin1Char('\n');
    svg += QStringLiteral("    </radialGradient>\n");
    // The hole shows what lies beneath the icon.
    svg += QStringLiteral("    <mask id=\"hole\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"%1\" "
                          "height=\"%1\">\n"
                          "      <rect width=\"%1\" height=\"%1\" fill=\"#fff\"/>\n"
                          "      <circle cx=\"%2\" cy=\"%3\" r=\"%4\" fill=\"#000\"/>\n"
                          "    </mask>\n  </defs>\n")
               .arg(svgNumber(icon::Grid), svgNumber(centre.x()), svgNumber(centre.y()),
                    svgNumber(radius * disc::HoleRadius));

    svg += QStringLiteral("  <g mask=\"url(#hole)\">\n");
    const QString circle = QStringLiteral("    <circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n");
    svg += circle.arg(svgNumber(centre.x()), svgNumber(centre.y()), svgNumber(radius),
                      QStringLiteral("fill=\"url(#silver)\""));
    // Angles turn counter-clockwise on the screen, as the painter's do; the screen's y grows downwards.
    constexpr int Wedges = 120;
    const auto rim = [&](double degrees) {
        const double radians = degrees * 3.14159265358979323846 / 180;
        return centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
    };
    for (int i = 0; i < Wedges; ++i) {
        const QColor colour = sheenColourAt((i + 0.5) / Wedges);
        if (colour.alpha() == 0)
            continue;
        const double from = disc::SheenStartAngle + 360.0 * i / Wedges;
        const double to = disc::SheenStartAngle + 360.0 * (i + 1) / Wedges;
        svg += QStringLiteral("    <path d=\"M%1 L%2 A%3,%3 0 0,0 %4 Z\" %5/>\n")
                   .arg(svgPoint(centre), svgPoint(rim(from)), svgNumber(radius), svgPoint(rim(to)), svgColour(colour));
    }
    svg += circle.arg(svgNumber(centre.x()), svgNumber(centre.y()), svgNumber(radius * disc::RingRadius),
                      svgColour(disc::RingColour));
    svg += QStringLiteral("    <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" "
                          "stroke-width=\"%5\"/>\n")
               .arg(svgNumber(centre.x()), svgNumber(centre.y()), svgNumber(radius - 0.5), disc::RimColour.name(),
                    svgNumber(disc::rimWidth(radius)));
    svg += QStringLiteral("  </g>\n");

    const QString note = svgPathData(notePath());
    svg += QStringLiteral("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-opacity=\"%3\" stroke-width=\"%4\" "
                          "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n")
               .arg(note, icon::NoteRimColour.name(), svgNumber(icon::NoteRimColour.alphaF()),
                    svgNumber(icon::NoteRimWidth));
    svg += QStringLiteral("  <path d=\"%1\" %2/>\n</svg>\n").arg(note, svgColour(icon::NoteColour));
    return svg.toUtf8();
}

// The sixteen colours of the standard Windows palette.
QList<QRgb> windowsColours16() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// A fixed 256-colour palette: a 6 × 6 × 6 colour cube, then a grey ramp between its greys, which
// suits a mostly silver picture.
QList<QRgb> colours256() {
    QList<QRgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; palette.size() < 256; ++i) {
        const int grey = 6 + i * 6;
        palette.append(qRgb(grey, grey, grey));
    }
    return palette;
}

void putLe16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void putLe32(std::vector<unsigned char>& out, std::uint32_t value) {
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

// One icon image in the classic form: a bitmap header of twice the height, the palette, the colour
// indices and a 1-bit mask where set bits are transparent; rows run bottom up, padded to 4 bytes.
std::vector<unsigned char> paletteIconEntry(const QImage& argb, const QList<QRgb>& palette, int bitsPerPixel) {
    const int size = argb.width();
    const QImage opaque = [&] {
        QImage flat(size, size, QImage::Format_RGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = argb.pixel(x, y);
                flat.setPixel(x, y, qAlpha(pixel) >= 128 ? (pixel | 0xFF000000u) : qRgb(0, 0, 0));
            }
        return flat;
    }();
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);

    const int colourStride = ((size * bitsPerPixel + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    std::vector<unsigned char> colourBits(static_cast<std::size_t>(colourStride * size), 0);
    std::vector<unsigned char> maskBits(static_cast<std::size_t>(maskStride * size), 0);
    for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            const bool transparent = qAlpha(argb.pixel(x, y)) < 128;
            const int index = transparent ? 0 : indexed.pixelIndex(x, y);
            unsigned char& colourByte = colourBits[static_cast<std::size_t>(row * colourStride + x * bitsPerPixel / 8)];
            if (bitsPerPixel == 8)
                colourByte = static_cast<unsigned char>(index);
            else
                colourByte |= static_cast<unsigned char>(x % 2 == 0 ? index << 4 : index);
            if (transparent)
                maskBits[static_cast<std::size_t>(row * maskStride + x / 8)] |=
                    static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }

    std::vector<unsigned char> entry;
    putLe32(entry, 40);
    putLe32(entry, static_cast<std::uint32_t>(size));
    putLe32(entry, static_cast<std::uint32_t>(size * 2));
    putLe16(entry, 1);
    putLe16(entry, static_cast<unsigned>(bitsPerPixel));
    putLe32(entry, 0);
    putLe32(entry, static_cast<std::uint32_t>(colourBits.size() + maskBits.size()));
    putLe32(entry, 0);
    putLe32(entry, 0);
    putLe32(entry, static_cast<std::uint32_t>(palette.size()));
    putLe32(entry, 0);
    for (const QRgb colour : palette) {
        entry.push_back(static_cast<unsigned char>(qBlue(colour)));
        entry.push_back(static_cast<unsigned char>(qGreen(colour)));
        entry.push_back(static_cast<unsigned char>(qRed(colour)));
        entry.push_back(0);
    }
    entry.insert(entry.end(), colourBits.begin(), colourBits.end());
    entry.insert(entry.end(), maskBits.begin(), maskBits.end());
    return entry;
}

// The Windows icon holds each size in 16 and in 256 colours.
bool writeIco(const QImage& icon16, const QImage& icon32, const QString& path) {
    struct Entry {
        const QImage* image;
        QList<QRgb> palette;
        int bitsPerPixel;
    };
    const Entry entries[] = {{&icon32, colours256(), 8},
                             {&icon16, colours256(), 8},
                             {&icon32, windowsColours16(), 4},
                             {&icon16, windowsColours16(), 4}};
    const int count = static_cast<int>(std::size(entries));

    std::vector<std::vector<unsigned char>> images;
    for (const Entry& entry : entries)
        images.push_back(paletteIconEntry(*entry.image, entry.palette, entry.bitsPerPixel));

    std::vector<unsigned char> file;
    putLe16(file, 0);
    putLe16(file, 1);
    putLe16(file, static_cast<unsigned>(count));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        const int size = entries[i].image->width();
        file.push_back(static_cast<unsigned char>(size));
        file.push_back(static_cast<unsigned char>(size));
        file.push_back(static_cast<unsigned char>(entries[i].palette.size() < 256 ? entries[i].palette.size() : 0));
        file.push_back(0);
        putLe16(file, 1);
        putLe16(file, static_cast<unsigned>(entries[i].bitsPerPixel));
        putLe32(file, static_cast<std::uint32_t>(images[i].size()));
        putLe32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());

    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size())) ==
               static_cast<qint64>(file.size()) &&
           out.commit();
}

// The sample catalogue's disc pictures, in the window's colours: a dark mauve box with the title
// in white, an emblem of the game in the middle, and the publisher on a light strip at the foot
// beside a small disc. Drawn at the size the details page shows at 200 %, so that they are sharp
// there, and kept small: flat colours and a plain JPEG quality.
namespace cover {
constexpr int Width = 400;
constexpr int Height = 560;
constexpr int JpegQuality = 75;
const QRectF TitleBox(28, 34, Width - 56, 120);
const QRectF EmblemBox(60, 170, Width - 120, 250);
const QRectF FootBox(0, 470, Width, Height - 470);
} // namespace cover

using Emblem = void (*)(QPainter&, const QRectF&, const QColor&);

// A ringed planet over scattered stars.
void paintPlanet(QPainter& painter, const QRectF& box, const QColor& accent) {
    Scatter scatter(0x51A2u);
    painter.setPen(Qt::NoPen);
    painter.setBrush(LightBox);
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QPointF(box.left() + scatter.below(static_cast<int>(box.width())),
                                    box.top() + scatter.below(static_cast<int>(box.height()))),
                            1.5, 1.5);
    const QPointF centre = box.center();
    QRadialGradient body(centre - QPointF(30, 30), 130);
    body.setColorAt(0, accent.lighter(150));
    body.setColorAt(1, accent.darker(160));
    painter.setBrush(body);
    painter.drawEllipse(centre, 82, 82);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(LightBox, 7));
    painter.save();
    painter.translate(centre);
    painter.rotate(-18);
    painter.drawArc(QRectF(-140, -34, 280, 68), 180 * 16 + 300, 180 * 16 - 600);
    painter.restore();
}

// Three tongues of dragon fire rising from the foot of the box.
void paintFlame(QPainter& painter, const QRectF& box, const QColor& accent) {
    const QColor colours[] = {accent.darker(130), accent, QColor(0xFF, 0xD8, 0x70)};
    const double scales[] = {1.0, 0.72, 0.44};
    for (int i = 0; i < 3; ++i) {
        const double w = box.width() * 0.42 * scales[i];
        const double h = box.height() * 0.95 * scales[i];
        const QPointF base(box.center().x(), box.bottom());
        QPainterPath tongue(base + QPointF(-w, 0));
        tongue.cubicTo(base + QPointF(-w * 1.3, -h * 0.5), base + QPointF(-w * 0.1, -h * 0.6), base + QPointF(0, -h));
        tongue.cubicTo(base + QPointF(w * 0.3, -h * 0.55), base + QPointF(w * 1.3, -h * 0.45), base + QPointF(w, 0));
        tongue.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[i]);
        painter.drawPath(tongue);
    }
}

// A tank seen from the side.
void paintTank(QPainter& painter, const QRectF& box, const QColor& accent) {
    const QPointF c = box.center();
    painter.setPen(QPen(DarkMauve.darker(150), 4));
    painter.setBrush(accent);
    painter.drawRect(QRectF(c.x() + 10, c.y() - 52, 150, 16));                 // barrel
    painter.drawRoundedRect(QRectF(c.x() - 70, c.y() - 80, 110, 60), 18, 18);  // turret
    painter.drawRoundedRect(QRectF(c.x() - 140, c.y() - 28, 280, 64), 10, 10); // hull
    painter.setBrush(LightBox);
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPointF(c.x() - 112 + i * 45, c.y() + 62), 20, 20);
}

// Castle walls with three towers and a gate.
void paintCastle(QPainter& painter, const QRectF& box, const QColor& accent) {
    const double ground = box.bottom() - 10;
    painter.setPen(QPen(DarkMauve.darker(150), 4));
    painter.setBrush(accent);
    const auto tower = [&](double left, double width, double height) {
        QPainterPath shape;
        shape.moveTo(left, ground);
        shape.lineTo(left, ground - height);
        const double step = width / 5;
        for (int k = 0; k < 5; ++k) {
            const double top = ground - height - (k % 2 == 0 ? 18 : 0);
            shape.lineTo(left + k * step, top);
            shape.lineTo(left + (k + 1) * step, top);
        }
        shape.lineTo(left + width, ground - height);
        shape.lineTo(left + width, ground);
        shape.closeSubpath();
        painter.drawPath(shape);
    };
    tower(box.left() + 10, 250, 120);
    tower(box.left(), 70, 200);
    tower(box.right() - 70, 70, 200);
    tower(box.center().x() - 40, 80, 230);
    painter.setBrush(DarkMauve.darker(150));
    painter.drawChord(QRectF(box.center().x() - 30, ground - 70, 60, 90), 0, 180 * 16);
    painter.drawRect(QRectF(box.center().x() - 30, ground - 25, 60, 25));
}

// A stepped pyramid under the sun.
void paintPyramid(QPainter& painter, const QRectF& box, const QColor& accent) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xD8, 0x70));
    painter.drawEllipse(QPointF(box.right() - 60, box.top() + 50), 38, 38);
    const int steps = 6;
    const double stepHeight = box.height() * 0.8 / steps;
    for (int k = 0; k < steps; ++k) {
        const double width = box.width() * (1.0 - k * 0.15);
        painter.setBrush(k % 2 == 0 ? accent : accent.lighter(120));
        painter.drawRect(QRectF(box.center().x() - width / 2, box.bottom() - (k + 1) * stepHeight, width, stepHeight));
    }
}

struct SampleCover {
    const char* stockId;
    const char* title;
    QColor accent;
    Emblem emblem;
    bool png;
};

QImage paintCover(const SampleCover& sample) {
    QImage image(cover::Width, cover::Height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The PNG's back is flat: a gradient would need most of its palette and many times the bytes.
    QLinearGradient back(0, 0, 0, cover::Height);
    back.setColorAt(0, DarkMauve.darker(170));
    back.setColorAt(1, sample.png ? DarkMauve.darker(170) : DarkMauve);
    painter.fillRect(image.rect(), back);
    sample.emblem(painter, cover::EmblemBox, sample.accent);

    painter.setPen(Qt::white);
    painter.setFont(sansFont(34, true));
    painter.drawText(cover::TitleBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8(sample.title));

    painter.fillRect(cover::FootBox, LightBox);
    paintDisc(painter, QPointF(cover::Width - 60, cover::FootBox.center().y()), 34, LightBox);
    painter.setPen(DarkMauve);
    painter.setFont(sansFont(30, true));
    painter.drawText(cover::FootBox.adjusted(30, 0, -110, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("VORIVE"));
    painter.setPen(QPen(Mauve, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(image.rect()).adjusted(3, 3, -3, -3));
    painter.end();
    return image;
}

// Some of the publisher's discs that the window lists at start; "Дополнение: Ледяные пустоши"
// (3181) is left without one, as a shop's scans never cover every disc.
const SampleCover SampleCovers[] = {
    {"3028", "Битва за Эльдорию", QColor(0x8E, 0x9C, 0xC8), paintCastle, false},
    {"6305", "Звёздный десант: Осада Титана", QColor(0xE0, 0x9A, 0x50), paintPlanet, false},
    {"1791", "Повелитель драконов", QColor(0xD8, 0x4A, 0x3A), paintFlame, false},
    {"1950", "Танковый батальон", QColor(0x7E, 0x94, 0x6A), paintTank, false},
    {"7851", "Затерянный город", QColor(0xD9, 0xB0, 0x7A), paintPyramid, true},
};

bool writePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

bool writeText(const QByteArray& text, const QString& path) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace

int main(int argc, char** argv) {
    // Painting text needs a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const bool covers = argc == 3 && std::string_view(argv[1]) == "--covers";
    if (argc != 2 && !covers) {
        std::fprintf(stderr, "usage: %s <resources folder>\n       %s --covers <covers folder>\n", argv[0], argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[argc - 1]) + QLatin1Char('/');

    struct Result {
        QString name;
        bool written;
    };
    std::vector<Result> results;
    const auto write = [&](const QString& name, const auto& writer) {
        results.push_back({name, writer(folder + name)});
    };
    if (covers) {
        for (const SampleCover& sample : SampleCovers) {
            const QImage picture = paintCover(sample);
            const QString name = QString::fromLatin1(sample.stockId) + (sample.png ? ".png" : ".jpg");
            write(name, [&](const QString& path) {
                return sample.png ? writePng(picture, path) : writeJpeg(picture, path, cover::JpegQuality);
            });
        }
    } else {
        write(QStringLiteral("banner.jpg"), [](const QString& path) { return writeJpeg(paintBanner(1), path); });
        write(QStringLiteral("banner@2x.jpg"), [](const QString& path) { return writeJpeg(paintBanner(2), path); });
        // The sizes of the desktop's icon theme; the window takes 16, 32 and 64.
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            write(QStringLiteral("icon%1.png").arg(size),
                  [size](const QString& path) { return writePng(paintIcon(size), path); });
        write(QStringLiteral("tamvelor.svg"), [](const QString& path) { return writeText(iconSvg(), path); });
        write(QStringLiteral("tamvelor.ico"),
              [](const QString& path) { return writeIco(paintIcon(16), paintIcon(32), path); });
    }

    int status = 0;
    for (const Result& result : results) {
        if (!result.written) {
            std::fprintf(stderr, "make_art: cannot write %s in %s\n", qPrintable(result.name), argv[argc - 1]);
            status = 1;
        }
    }
    return status;
}
