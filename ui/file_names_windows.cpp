// File names on Windows are UTF-16, which the toolkit keeps whole; the core takes them as UTF-8
// and opens files through the wide-character API whatever the code page.

#include "ui/platform.h"

#include <QUrl>

namespace tamvelor {

QUrl Platform::documentUrl(const std::string& pathBytes) {
    return QUrl::fromLocalFile(QString::fromUtf8(pathBytes));
}

std::string Platform::pathBytes(const QString& path) {
    return path.toUtf8().toStdString();
}

QString Platform::pathText(const std::string& bytes) {
    return QString::fromUtf8(bytes);
}

} // namespace tamvelor
