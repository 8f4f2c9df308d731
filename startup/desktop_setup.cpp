#include "desktop_setup.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tamvelor {
namespace {

struct FontFaces {
    const char* family;
    const char* files[2];
};

// Wine's faces (Debian's fonts-wine) match the widths of the originals and carry Cyrillic.
constexpr char kFaceFolder[] = "/usr/share/wine/fonts/";
constexpr FontFaces kFaces[] = {
    {"Tahoma", {"tahoma.ttf", "tahomabd.ttf"}},
    {"MS Sans Serif", {"ms_sans_serif.ttf", nullptr}},
};

} // namespace

void registerMissingFonts() {
    for (const FontFaces& faces : kFaces) {
        if (QFontDatabase::hasFamily(QLatin1String(faces.family)))
            continue;
        for (const char* file : faces.files)
            if (file)
                QFontDatabase::addApplicationFont(QLatin1String(kFaceFolder) + QLatin1String(file));
    }
}

void loadQtTranslations() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // The Windows program carries Qt's translation inside itself; elsewhere it lies where the
    // distribution installs Qt's translations.
    const QString folders[] = {QStringLiteral(":/translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

} // namespace tamvelor
