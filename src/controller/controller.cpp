/*
 * Holds the application's display settings and reads and writes them as an INI file at a path
 * relative to the working directory. The constructor first sets every field to its default and
 * then loads the file, so a key that is missing or fails its check keeps its default and is named
 * in m_load_problem. Load and save both walk three key tables, for text, integer and flag
 * settings, in step with arrays of the matching fields, so a key and its field must sit at the
 * same index everywhere. Saving formats the file through QSettings in a scratch file and then puts
 * its bytes in place with QSaveFile. The controller also holds the help viewer and a language code
 * guarded by a mutex.
 */
#include "controller.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

namespace {

// Text, integer and flag settings, with the defaults they take on a Linux
// desktop.
const char *const kTextKeys[] = {"console_font", "console_text_color", "console_bg_color", "input_font",
                                 "input_text_color", "input_bg_color", "ui_font", "ui_text_color",
                                 "help_font", "help_text_color", "help_bg_color", "tool_text_color",
                                 "charmap"};
const char *const kIntKeys[] = {"console_size", "input_size", "ui_size", "help_size"};
const char *const kBoolKeys[] = {"console_is_mono", "console_is_bold", "console_is_italic",
                                 "input_is_mono", "input_is_bold", "input_is_italic"};

// Only true, false, 1 and 0 are accepted, after trimming and lower-casing: " TRUE " gives true;
// "yes" gives false with *ok set to false.
bool parse_bool(const QString &text, bool *ok)
{
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    *ok = false;
    return false;
}

// A font family name: some text that is not only white space, without
// control characters or line breaks.
bool is_family_text(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (const QChar c : text) {
        // The text is read in UTF-16 units, so each half of a surrogate pair has the category
        // Other_Surrogate, and any character beyond the basic plane fails here, as do tabs, line
        // feeds and unassigned code points.
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

enum class TextKind { colour, family, any };

// The kind follows the key's ending: "console_text_color" is a colour, "help_font" a family, and
// "charmap" is any text.
TextKind kind_of_text_key(const char *key)
{
    const QLatin1String k(key);
    if (k.endsWith(QLatin1String("_color")))
        return TextKind::colour;
    if (k.endsWith(QLatin1String("_font")))
        return TextKind::family;
    return TextKind::any;
}

} // namespace

QString system_platform_name()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("win32");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("darwin");
#else
    return QStringLiteral("linux");
#endif
}

// Defaults are set before loading, so every key that load_configs rejects already holds its
// default.
Controller::Controller() : platform(system_platform_name())
{
    reset_settings();
    load_configs();
}

QString Controller::settings_file()
{
    // A relative path, so the file is looked up under the current working directory.
    return QStringLiteral("configs/lemtaro.cfg");
}

bool Controller::is_size_value(int size)
{
    // Zero and negative sizes are rejected; there is no upper bound.
    return size > 0;
}

bool Controller::is_colour_text(const QString &text)
{
    // Besides QColor accepting the text, only '#' and ASCII letters and digits may appear, so
    // "#1e1e1e" passes but a name containing a space or other punctuation fails.
    if (text.isEmpty() || !QColor(text).isValid())
        return false;
    for (const QChar c : text)
        if (!(c == QLatin1Char('#') || (c.unicode() < 0x80 && c.isLetterOrNumber())))
            return false;
    return true;
}

// Every field that load_configs reads gets a value here; these are the values a rejected key falls
// back to.
void Controller::reset_settings()
{
    charmap = QStringLiteral("/usr/bin/gucharmap");
    console_font = QStringLiteral("DejaVu Sans Mono");
    console_size = 11;
    console_is_mono = true;
    console_is_bold = false;
    console_is_italic = false;
    console_text_color = QStringLiteral("#1e1e1e");
    console_bg_color = QStringLiteral("#fdfdf6");
    input_font = QStringLiteral("DejaVu Sans Mono");
    input_size = 11;
    input_is_mono = true;
    input_is_bold = false;
    input_is_italic = false;
    input_text_color = QStringLiteral("#000000");
    input_bg_color = QStringLiteral("#ffffff");
    ui_font = QStringLiteral("DejaVu Sans");
    ui_size = 10;
    ui_text_color = QStringLiteral("#000000");
    help_font = QStringLiteral("DejaVu Sans");
    help_size = 11;
    help_text_color = QStringLiteral("#202020");
    help_bg_color = QStringLiteral("#ffffff");
    tool_text_color = QStringLiteral("#000000");
}

void Controller::load_configs()
{
    const QString path = settings_file();
    const QFileInfo info(path);
    // Each of the three early returns leaves every field at its default and records a single
    // message.
    if (!info.exists()) {
        m_load_problem = QStringLiteral("Settings file %1 not found; using the default settings").arg(path);
        return;
    }
    if (!info.isFile() || !info.isReadable()) {
        m_load_problem = QStringLiteral("Settings file %1 cannot be read; using the default settings").arg(path);
        return;
    }
    QSettings s(path, QSettings::IniFormat);
    // A file that QSettings could not read or parse shows up in the status right after
    // construction.
    if (s.status() != QSettings::NoError) {
        m_load_problem = QStringLiteral("Settings file %1 is damaged; using the default settings").arg(path);
        return;
    }
    QStringList bad;
    // A value that is not of its setting's kind keeps the default.
    auto text = [&](const char *key, QString &field) {
        const QVariant v = s.value(QLatin1String(key));
        // A missing key gives an invalid QVariant, and a value of any type other than a string is
        // rejected as well.
        if (!v.isValid() || v.typeId() != QMetaType::QString) {
            bad << QLatin1String(key);
            return;
        }
        const QString value = v.toString();
        bool ok = true;
        switch (kind_of_text_key(key)) {
        case TextKind::colour:
            ok = is_colour_text(value);
            break;
        case TextKind::family:
            ok = is_family_text(value);
            break;
        case TextKind::any:
            break;
        }
        if (ok)
            field = value;
        else
            bad << QLatin1String(key);
    };
    auto integer = [&](const char *key, int &field) {
        bool ok = false;
        // Read as text and trimmed, so " 12 " gives 12; a missing key gives an empty text, which
        // fails toInt and is listed as bad.
        const int n = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
        if (ok && is_size_value(n))
            field = n;
        else
            bad << QLatin1String(key);
    };
    auto flag = [&](const char *key, bool &field) {
        bool ok = false;
        // A missing key reads as an empty text, which parse_bool rejects, so it is listed as bad.
        const bool b = parse_bool(s.value(QLatin1String(key)).toString(), &ok);
        if (ok)
            field = b;
        else
            bad << QLatin1String(key);
    };
    // Must match kTextKeys index by index; a field out of order would receive another key's value.
    QString *texts[] = {&console_font, &console_text_color, &console_bg_color, &input_font,
                        &input_text_color, &input_bg_color, &ui_font, &ui_text_color,
                        &help_font, &help_text_color, &help_bg_color, &tool_text_color, &charmap};
    for (size_t i = 0; i < std::size(kTextKeys); ++i)
        text(kTextKeys[i], *texts[i]);
    int *ints[] = {&console_size, &input_size, &ui_size, &help_size};
    for (size_t i = 0; i < std::size(kIntKeys); ++i)
        integer(kIntKeys[i], *ints[i]);
    bool *flags[] = {&console_is_mono, &console_is_bold, &console_is_italic,
                     &input_is_mono, &input_is_bold, &input_is_italic};
    for (size_t i = 0; i < std::size(kBoolKeys); ++i)
        flag(kBoolKeys[i], *flags[i]);
    // One message names every rejected key, for example "console_size, ui_font".
    if (!bad.isEmpty())
        m_load_problem = QStringLiteral("Settings file %1 has missing or damaged entries (%2); "
                                        "using their defaults")
                             .arg(path, bad.join(QStringLiteral(", ")));
}

bool Controller::save_configs(QString *error, QString *reason)
{
    const QString path = settings_file();
    // Every failing path returns through fail, which logs the message when a logger is set and
    // fills whichever of error and reason were given.
    auto fail = [&](const QString &why) {
        const QString text = QStringLiteral("save_configs: cannot write %1: %2").arg(path, why);
        if (logger)
            logger->error(text);
        if (error)
            *error = text;
        if (reason)
            *reason = why;
        return false;
    };
    try {
        const QString dir = QFileInfo(path).absolutePath();
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(dir))
            return fail(QStringLiteral("cannot create the folder %1").arg(dir));

        // QSettings formats the file in a scratch copy; QSaveFile then puts
        // the whole text in place, so a failure leaves the old file intact.
        QTemporaryFile scratch(QDir(dir).filePath(QStringLiteral("lemtaro.cfg.XXXXXX")));
        // Opening creates the uniquely named file; it is closed again so QSettings can write it by
        // name, and the scratch file is removed when it goes out of scope.
        if (!scratch.open())
            return fail(scratch.errorString());
        scratch.close();
        {
            // In its own block, so this QSettings is gone before the scratch file is opened again
            // to be read.
            QSettings s(scratch.fileName(), QSettings::IniFormat);
            const QString texts[] = {console_font, console_text_color, console_bg_color, input_font,
                                     input_text_color, input_bg_color, ui_font, ui_text_color,
                                     help_font, help_text_color, help_bg_color, tool_text_color, charmap};
            for (size_t i = 0; i < std::size(kTextKeys); ++i)
                s.setValue(QLatin1String(kTextKeys[i]), texts[i]);
            const int ints[] = {console_size, input_size, ui_size, help_size};
            for (size_t i = 0; i < std::size(kIntKeys); ++i)
                s.setValue(QLatin1String(kIntKeys[i]), ints[i]);
            const bool flags[] = {console_is_mono, console_is_bold, console_is_italic,
                                  input_is_mono, input_is_bold, input_is_italic};
            for (size_t i = 0; i < std::size(kBoolKeys); ++i)
                s.setValue(QLatin1String(kBoolKeys[i]), flags[i]);
            // sync writes the file now, so the status reflects the write and readAll sees the
            // whole text.
            s.sync();
            if (s.status() != QSettings::NoError)
                return fail(QStringLiteral("the settings could not be formatted"));
        }
        QFile formatted(scratch.fileName());
        if (!formatted.open(QIODevice::ReadOnly))
            return fail(formatted.errorString());
        const QByteArray bytes = formatted.readAll();
        formatted.close();

        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return fail(out.errorString());
        if (out.write(bytes) != bytes.size()) {
            // cancelWriting discards the partial text, so the old settings file stays as it was.
            out.cancelWriting();
            return fail(out.errorString());
        }
        // commit replaces the settings file with the new text only now, once every byte has been
        // written.
        if (!out.commit())
            return fail(out.errorString());
        return true;
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    } catch (...) {
        return fail(QStringLiteral("unknown failure"));
    }
}

void Controller::set_help(HelpViewer *viewer)
{
    // The viewer's widget is kept beside the viewer; get_help hands the viewer out only while
    // m_help_widget is non-null.
    m_help = viewer;
    m_help_widget = viewer ? viewer->viewer_widget() : nullptr;
}

HelpViewer *Controller::get_help() const
{
    return m_help_widget ? m_help : nullptr;
}

QString Controller::lang() const
{
    // Reads and writes of m_lang take the same mutex, so a reader on another thread never sees the
    // string while it is being set.
    QMutexLocker lock(&m_lang_mutex);
    return m_lang;
}

void Controller::set_lang(const QString &code)
{
    QMutexLocker lock(&m_lang_mutex);
    m_lang = code;
}
