#include "platform.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace tamvelor {
namespace {

Platform::BoxObserver& observer() {
    static Platform::BoxObserver instance;
    return instance;
}

Platform::AnnouncementObserver& announcementObserver() {
    static Platform::AnnouncementObserver instance;
    return instance;
}

} // namespace

void Platform::announce(QObject* source, const QString& text) {
    if (announcementObserver())
        announcementObserver()(text);
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void Platform::observeAnnouncements(AnnouncementObserver newObserver) {
    announcementObserver() = std::move(newObserver);
}

void Platform::observeBoxes(BoxObserver newObserver) {
    observer() = std::move(newObserver);
}

std::unique_ptr<QMessageBox> Platform::makeBox(const BoxRequest& request) {
    const QMessageBox::Icon icon =
        request.kind == BoxRequest::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    auto box = std::make_unique<QMessageBox>(icon, request.title, QString(), QMessageBox::Ok);
    // Set before the text: left automatic, a text that looks like markup would be read as such.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    return box;
}

namespace {

void show(const BoxRequest& request) {
    if (observer()) {
        observer()(request);
        return;
    }
    Platform::makeBox(request)->exec();
}

} // namespace

void Platform::showError(const QString& message) {
    show({BoxRequest::Kind::Error, QApplication::applicationName(), message + QLatin1Char('.')});
}

void Platform::showMessage(const QString& title, const QString& text) {
    show({BoxRequest::Kind::Message, title, text});
}

namespace {

bool isFile(const std::string& pathBytes) {
#ifdef Q_OS_WIN
    return QFileInfo(QString::fromUtf8(pathBytes)).isFile();
#else
    struct stat status;
    return ::stat(pathBytes.c_str(), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

} // namespace

bool Platform::openDocument(const std::string& pathBytes) {
    // A file URL built from the path, never a command line: the name cannot become arguments.
    return isFile(pathBytes) && QDesktopServices::openUrl(documentUrl(pathBytes));
}

QUrl Platform::documentUrl(const std::string& pathBytes) {
#ifdef Q_OS_WIN
    return QUrl::fromLocalFile(QString::fromUtf8(pathBytes));
#else
    // A name decoded to text and back would lose the bytes that are not UTF-8 (a folder named
    // in Windows-1251); percent-encoded, they reach the viewer as they lie on the disk.
    if (pathBytes.empty() || pathBytes.front() != '/')
        return QUrl::fromLocalFile(QFileInfo(pathText(pathBytes)).absoluteFilePath());
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(pathBytes).toPercentEncoding("/"), QUrl::StrictMode);
#endif
}

std::string Platform::pathBytes(const QString& path) {
#ifdef Q_OS_WIN
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString Platform::pathText(const std::string& bytes) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

} // namespace tamvelor
