// Windows, dialogs, the dialog manager and the module's resources.
#include "platform/gbk.h"
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include <map>
#include <unordered_set>

static void LoadCompiledResources()
{
    Q_INIT_RESOURCE(resources);
}

struct ModuleObject {
};

QPointer<QWidget> CursorTarget;

namespace {

ModuleObject TheModule;

std::unordered_set<WindowObject *> &LiveWindows()
{
    static std::unordered_set<WindowObject *> live;
    return live;
}

// The dialog font. The templates name SimSun, which our desktops do
// not have: it stands for the CJK fonts that the install step provides, named
// directly. Naming only families that are likely installed matters for
// speed: each family that is missing sends every use of the font through
// fontconfig's fallbacks (tens of milliseconds at start-up).
QFont DialogFont(const char *face, int pointSize)
{
    const QString requested = face && *face ? GbkToUnicode(face) : QString();
    QStringList families;
    const bool simSun = requested.isEmpty() || requested == QString(QChar(0x5B8B)) + QChar(0x4F53) ||
                        requested.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0;
    if (!simSun)
        families << requested;
    // SimSun draws Latin letters and digits half as wide as a Chinese character;
    // the Mono face of WenQuanYi Zen Hei keeps those proportions, so texts
    // fit the fields and statics laid out for it.
    families << QStringLiteral("WenQuanYi Zen Hei Mono") << QStringLiteral("WenQuanYi Zen Hei")
             << QStringLiteral("Noto Sans Mono CJK SC") << QStringLiteral("Noto Sans CJK SC");
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    // Unhinted outlines, as the WenQuanYi package configures its own
    // proportional face. The desktop default (slight hinting) sends every
    // glyph of a CJK face through FreeType's auto-hinter, which first walks
    // the face's whole character map: several milliseconds before the first
    // window can be drawn. Advances and line heights stay the same, so dialog
    // units and every control's place do not change.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

class DialogWindow : public QDialog {
public:
    DialogWindow(DialogObject *owner, QWidget *parent) : QDialog(parent), owner_(owner) {}

    void reject() override {}
    void accept() override {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (owner_->Live())
            SendMessage(owner_, WM_CLOSE, 0, 0);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            if (owner_->Live())
                owner_->HandleKey(key, focusWidget());
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    DialogObject *owner_;
};

LRESULT DialogManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *d = static_cast<DialogObject *>(window);
    if (d->dialogProc) {
        const INT_PTR handled = d->dialogProc(window, message, wParam, lParam);
        if (handled)
            return handled;
    }
    return d->Handle(message, wParam, lParam);
}

struct DesktopObject : WindowObject {
    DesktopObject() : WindowObject(Kind::Desktop) {}
};

HWND FirstTabStop(DialogObject *d)
{
    for (WindowObject *c : d->children)
        if ((c->style & WS_TABSTOP) && c->widget && !c->widget->isHidden() && c->widget->isEnabled())
            return c;
    return nullptr;
}

void DestroyDialog(DialogObject *d)
{
    d->destroying = true;
    if (d->window)
        d->window->hide();
    DestroyMenu(d->menu);
    d->menu = nullptr;
    delete d->window;   // the control widgets go with it
    d->window = nullptr;
    for (WindowObject *c : d->children)
        delete c;
    d->children.clear();
    for (WindowObject *o : d->owned)
        delete o;
    d->owned.clear();
    delete d;
}

DialogObject *BuildDialog(int id, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    const DialogTemplate *t = FindDialogTemplate(id);
    if (!t)
        return nullptr;
    auto *d = new DialogObject;
    d->id = id;
    d->style = t->style;
    d->dialogProc = proc;
    d->owner = IsLiveWindow(owner) ? owner : nullptr;
    d->proc = DialogManagerProc;

    QWidget *ownerWidget = d->owner && d->owner->widget ? d->owner->widget->window() : nullptr;
    auto *w = new DialogWindow(d, ownerWidget);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (t->style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (t->style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w->setWindowFlags(flags);
    w->setProperty(WindowProperty, QVariant::fromValue<quintptr>(quintptr(static_cast<WindowObject *>(d))));
    d->window = w;
    d->widget = w;

    d->font = DialogFont(t->fontFace, t->pointSize);
    w->setFont(d->font);
    d->fontHandle = MakeFontObject(d->font);
    const QFontMetrics metrics(d->font);
    const int width52 = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    d->baseX = (width52 / 26 + 1) / 2;
    d->baseY = metrics.height();

    d->SetText(t->caption);

    const int clientWidth = MulDiv(t->cx, d->baseX, 4);
    const int clientHeight = MulDiv(t->cy, d->baseY, 8);
    int menuHeight = 0;
    if (t->menu) {
        if (const MenuTemplate *m = FindMenuTemplate(t->menu)) {
            d->menu = CreateMenuBar(d, *m);
            menuHeight = d->menuBar->sizeHint().height();
            d->menuBar->setGeometry(0, 0, clientWidth, menuHeight);
        }
    }
    d->client = MakeClientArea(w);
    d->client->setGeometry(0, menuHeight, clientWidth, clientHeight);
    w->setFixedSize(clientWidth, clientHeight + menuHeight);
    w->move(MulDiv(t->x, d->baseX, 4), MulDiv(t->y, d->baseY, 8));

    for (int i = 0; i < t->controlCount; ++i)
        if (WindowObject *c = CreateControl(d, t->controls[i]))
            d->children.push_back(c);
    // Where controls overlap, the one earlier in the template lies on top
    // (the pointer finds it first). Group boxes only frame their neighbours:
    // keep them underneath.
    for (WindowObject *c : d->children)
        if (c->widget)
            c->widget->lower();
    for (WindowObject *c : d->children)
        if (c->kind == WindowObject::Kind::GroupBox && c->widget)
            c->widget->lower();

    HWND first = FirstTabStop(d);
    if (modal)
        w->setWindowModality(Qt::ApplicationModal);
    const LRESULT focusDefault = SendMessage(d, WM_INITDIALOG, WPARAM(first), param);
    if (d->ended)
        return d;
    if (focusDefault && IsLiveWindow(first) && first->widget)
        first->widget->setFocus(Qt::OtherFocusReason);
    if (modal || (t->style & WS_VISIBLE)) {
        w->show();
        w->raise();
        w->activateWindow();
        if (QWidget *f = w->focusWidget())
            if (HWND fw = WindowOf(f))
                fw->EnsureFocusNotice();
    }
    return d;
}

} // namespace

// ---- WindowObject -----------------------------------------------------------

WindowObject::WindowObject(Kind k) : kind(k), proc(DefWindowProc)
{
    RegisterWindow(this);
}

WindowObject::~WindowObject()
{
    UnregisterWindow(this);
}

LRESULT WindowObject::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        SetText(reinterpret_cast<const char *>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyTextOut(CurrentText(), reinterpret_cast<char *>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(CurrentText().size());
    case WM_GETFONT:
        return dialog ? LRESULT(dialog->fontHandle) : 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        if (CursorTarget)
            CursorTarget->unsetCursor();
        return TRUE;
    default:
        return 0;
    }
}

QString WindowObject::ToScreen(const std::string &text) const
{
    return GbkToUnicode(text);
}

std::string WindowObject::FromScreen(const QString &text) const
{
    return UnicodeToGbk(text);
}

QString WindowObject::ScreenText() const
{
    return shown;
}

void WindowObject::PutOnScreen(const QString &) {}

void WindowObject::SetText(const char *text)
{
    bytes = text ? text : "";
    shown = ToScreen(bytes);
    PutOnScreen(shown);
    TextWasSet();
}

const std::string &WindowObject::CurrentText()
{
    const QString now = ScreenText();
    if (now != shown) {
        bytes = FromScreen(now);
        shown = now;
    }
    return bytes;
}

void WindowObject::Notify(unsigned code)
{
    if (dialog && dialog->Live())
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(unsigned(id), code), LPARAM(this));
}

LRESULT WindowObject::NotifyDialog(NotifyHeader &header)
{
    header.from = this;
    header.id = UINT_PTR(id);
    if (dialog && dialog->Live())
        return SendMessage(dialog, WM_NOTIFY, WPARAM(id), LPARAM(&header));
    return 0;
}

QString ScreenLines(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

// ---- DialogObject -------------------------------------------------------------

DialogObject::DialogObject() : WindowObject(Kind::Dialog) {}

DialogObject::~DialogObject()
{
    delete fontHandle;
}

LRESULT DialogObject::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETICON:
        if (auto *icon = reinterpret_cast<HICON>(lParam); icon && window)
            window->setWindowIcon(icon->icon);
        else if (window)
            window->setWindowIcon(QIcon());
        return 0;
    case WM_CLOSE:
        SendMessage(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(this, IDCANCEL)));
        return 0;
    case WM_GETFONT:
        return LRESULT(fontHandle);
    case WM_NCHITTEST:
    case WM_SETCURSOR:
        return 0;
    default:
        return WindowObject::Handle(message, wParam, lParam);
    }
}

QString DialogObject::ScreenText() const
{
    return window ? window->windowTitle() : shown;
}

void DialogObject::PutOnScreen(const QString &text)
{
    if (window)
        window->setWindowTitle(text);
}

int DialogObject::DefaultButtonId() const
{
    for (WindowObject *c : children)
        if (c->kind == Kind::Button && (c->style & 0xF) == BS_DEFPUSHBUTTON)
            return c->id;
    return 0;
}

// Esc always sends the cancel command. Enter clicks the push button that has
// the focus, otherwise the default button when it is enabled; a dialog
// without a default button gets the OK command.
bool DialogObject::HandleKey(int key, QWidget *focus)
{
    if (key == Qt::Key_Escape) {
        SendMessage(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(this, IDCANCEL)));
        return true;
    }
    if (auto *button = qobject_cast<QPushButton *>(focus)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    const int defaultId = DefaultButtonId();
    if (defaultId == 0) {
        SendMessage(this, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    }
    HWND button = GetDlgItem(this, defaultId);
    if (button && button->widget && button->widget->isEnabled())
        button->Notify(BN_CLICKED);
    return true;
}

// ---- Registry and bridges -------------------------------------------------------

bool IsLiveWindow(HWND window)
{
    return window && LiveWindows().count(window) != 0;
}

void RegisterWindow(WindowObject *window)
{
    LiveWindows().insert(window);
}

void UnregisterWindow(WindowObject *window)
{
    LiveWindows().erase(window);
}

QWidget *WidgetOf(HWND window)
{
    return IsLiveWindow(window) ? window->widget.data() : nullptr;
}

HWND WindowOf(const QWidget *widget)
{
    // A control's inner parts (a list's viewport) belong to the control; the
    // walk never leaves the widget's own top-level window.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant v = widget->property(WindowProperty);
        if (v.isValid()) {
            auto *w = reinterpret_cast<WindowObject *>(v.value<quintptr>());
            return IsLiveWindow(w) ? w : nullptr;
        }
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QMenuBar *MenuBarOf(HWND dialog)
{
    if (!IsLiveWindow(dialog) || dialog->kind != WindowObject::Kind::Dialog)
        return nullptr;
    return static_cast<DialogObject *>(dialog)->menuBar;
}

// ---- Module ---------------------------------------------------------------------

void InitCommonControls()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    LoadCompiledResources();
    QApplication::setQuitOnLastWindowClosed(false);
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    QApplication::setFont(DialogFont(nullptr, 9));
}

HINSTANCE GetModuleHandle(const char *)
{
    return &TheModule;
}

// ---- Dialogs ----------------------------------------------------------------------

INT_PTR DialogBoxParam(HINSTANCE, int id, HWND owner, DLGPROC proc, LPARAM param)
{
    DialogObject *d = BuildDialog(id, owner, proc, param, true);
    if (!d)
        return -1;
    if (!d->ended) {
        QEventLoop loop;
        d->loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        d->loop = nullptr;
    }
    const INT_PTR result = d->result;
    DestroyDialog(d);
    if (IsLiveWindow(owner) && owner->widget)
        owner->widget->window()->activateWindow();
    return result;
}

HWND CreateDialogParam(HINSTANCE, int id, HWND owner, DLGPROC proc, LPARAM param)
{
    return BuildDialog(id, owner, proc, param, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    if (!IsLiveWindow(dialog) || dialog->kind != WindowObject::Kind::Dialog)
        return FALSE;
    auto *d = static_cast<DialogObject *>(dialog);
    if (d->ended)
        return TRUE;
    d->ended = true;
    d->result = result;
    if (d->window)
        d->window->hide();
    if (d->loop)
        d->loop->exit(0);
    return TRUE;
}

bool DialogHasEnded(HWND dialog, INT_PTR *result)
{
    if (!IsLiveWindow(dialog) || dialog->kind != WindowObject::Kind::Dialog)
        return false;
    auto *d = static_cast<DialogObject *>(dialog);
    if (d->ended && result)
        *result = d->result;
    return d->ended;
}

BOOL DestroyWindow(HWND window)
{
    if (!IsLiveWindow(window))
        return FALSE;
    if (window->kind == WindowObject::Kind::Dialog) {
        auto *d = static_cast<DialogObject *>(window);
        if (d->loop)
            return FALSE;   // a modal dialog ends through EndDialog
        DestroyDialog(d);
        return TRUE;
    }
    return FALSE;
}

// ---- Messages and windows -----------------------------------------------------

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(window))
        return 0;
    return window->proc ? window->proc(window, message, wParam, lParam) : window->Handle(message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsLiveWindow(window) ? window->Handle(message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!IsLiveWindow(dialog) || dialog->kind != WindowObject::Kind::Dialog)
        return nullptr;
    for (WindowObject *c : static_cast<DialogObject *>(dialog)->children)
        if (c->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND control)
{
    return IsLiveWindow(control) ? control->id : 0;
}

HWND GetParent(HWND window)
{
    if (!IsLiveWindow(window))
        return nullptr;
    if (window->kind == WindowObject::Kind::Dialog)
        return static_cast<DialogObject *>(window)->owner;
    return window->dialog;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!IsLiveWindow(parent) || parent->kind != WindowObject::Kind::Dialog || !proc)
        return FALSE;
    const std::vector<WindowObject *> children = static_cast<DialogObject *>(parent)->children;
    for (WindowObject *c : children)
        if (IsLiveWindow(c) && !proc(c, lParam))
            break;
    return TRUE;
}

BOOL SetWindowText(HWND window, const char *text)
{
    return BOOL(SendMessage(window, WM_SETTEXT, 0, LPARAM(text)));
}

int GetWindowText(HWND window, char *buffer, int size)
{
    if (!IsLiveWindow(window)) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return int(SendMessage(window, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND window)
{
    return int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, const char *text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char *buffer, int size)
{
    return UINT(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    QWidget *w = WidgetOf(window);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = w->isEnabled() ? FALSE : TRUE;
    w->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
    QWidget *w = WidgetOf(window);
    return w && w->isEnabled();
}

BOOL IsWindowVisible(HWND window)
{
    QWidget *w = WidgetOf(window);
    return w && w->isVisible();
}

HWND SetFocus(HWND window)
{
    HWND previous = GetFocus();
    if (QWidget *w = WidgetOf(window))
        w->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus()
{
    return WindowOf(QApplication::focusWidget());
}

BOOL SetForegroundWindow(HWND window)
{
    QWidget *w = WidgetOf(window);
    if (!w)
        return FALSE;
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT *rect)
{
    if (!rect || !IsLiveWindow(window))
        return FALSE;
    QRect r;
    if (window->kind == WindowObject::Kind::Desktop) {
        r = QGuiApplication::primaryScreen()->geometry();
    } else if (QWidget *w = window->widget) {
        if (w->isWindow())
            r = w->frameGeometry();
        else
            r = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    } else {
        return FALSE;
    }
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    QWidget *w = WidgetOf(window);
    if (!w)
        return FALSE;
    if (w->isWindow()) {
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        const QSize client(width - (frame.width() - inner.width()), height - (frame.height() - inner.height()));
        if (client != w->size()) {
            if (w->minimumSize() == w->maximumSize())
                w->setFixedSize(client);
            else
                w->resize(client);
        }
        w->move(x, y);
    } else {
        w->setGeometry(x, y, width, height);
    }
    return TRUE;
}

HWND GetDesktopWindow()
{
    static DesktopObject desktop;
    return &desktop;
}

BOOL GetCursorPos(POINT *point)
{
    if (!point)
        return FALSE;
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

HWND CreateWindowEx(DWORD, const char *className, const char *, DWORD style, int, int, int, int, HWND parent, HMENU,
                    HINSTANCE, void *)
{
    if (className && QByteArray(className) == TOOLTIPS_CLASS)
        return CreateToolTip(parent, style);
    return nullptr;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    if (!IsLiveWindow(window))
        return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        previous = LONG_PTR(window->proc);
        window->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = value;
        break;
    case GWLP_ID:
        previous = window->id;
        window->id = int(value);
        break;
    default:
        break;
    }
    return previous;
}

LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    if (!IsLiveWindow(window))
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return LONG_PTR(window->proc);
    case GWLP_USERDATA:
        return window->userData;
    case GWLP_ID:
        return window->id;
    default:
        return 0;
    }
}

// ---- Resources --------------------------------------------------------------------

int LoadString(HINSTANCE, int id, char *buffer, int size)
{
    const char *text = FindString(id);
    if (!text) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return CopyTextOut(text, buffer, size);
}

HICON LoadIcon(HINSTANCE, int id)
{
    static std::map<int, IconObject> icons;
    if (auto it = icons.find(id); it != icons.end())
        return &it->second;
    const ImageResource *r = FindIcon(id);
    if (!r)
        return nullptr;
    QPixmap pixmap(QString::fromLatin1(r->path));
    if (pixmap.isNull())
        return nullptr;
    IconObject &icon = icons[id];
    icon.pixmap = pixmap;
    icon.icon = QIcon(pixmap);
    return &icon;
}

HCURSOR LoadCursor(HINSTANCE instance, int id)
{
    static std::map<std::pair<bool, int>, CursorObject> cursors;
    const auto key = std::make_pair(instance != nullptr, id);
    if (auto it = cursors.find(key); it != cursors.end())
        return &it->second;
    QCursor cursor;
    if (!instance) {
        if (id == IDC_ARROW)
            cursor = QCursor(Qt::ArrowCursor);
        else if (id == IDC_HAND)
            cursor = QCursor(Qt::PointingHandCursor);
        else
            return nullptr;
    } else {
        const ImageResource *r = FindCursor(id);
        if (!r)
            return nullptr;
        QPixmap pixmap(QString::fromLatin1(r->path));
        if (pixmap.isNull())
            return nullptr;
        cursor = QCursor(pixmap, r->hotX, r->hotY);
    }
    CursorObject &c = cursors[key];
    c.cursor = cursor;
    return &c;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    static HCURSOR current = nullptr;
    HCURSOR previous = current;
    current = cursor;
    if (CursorTarget) {
        if (cursor)
            CursorTarget->setCursor(cursor->cursor);
        else
            CursorTarget->setCursor(Qt::BlankCursor);
    }
    return previous;
}

// ---- Message boxes --------------------------------------------------------------

namespace {

QWidget *OwnerWidget(HWND owner)
{
    QWidget *w = WidgetOf(owner);
    return w ? w->window() : nullptr;
}

void PrepareBox(QMessageBox &box, const char *text, const char *caption, UINT type)
{
    box.setWindowTitle(GbkToUnicode(caption ? caption : ""));
    box.setTextFormat(Qt::PlainText);
    box.setText(ScreenLines(GbkToUnicode(text ? text : "")));
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
}

} // namespace

int MessageBox(HWND owner, const char *text, const char *caption, UINT type)
{
    QMessageBox box(OwnerWidget(owner));
    PrepareBox(box, text, caption, type);
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Choice> choices;
    switch (type & 0xF) {
    case MB_OKCANCEL:
        choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        choices = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice &c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    const std::size_t defaultIndex = (type >> 8) & 0xF;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    for (const Choice &c : choices)
        if (c.id == IDCANCEL)
            box.setEscapeButton(c.button);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const Choice &c : choices)
        if (clicked && clicked == box.button(c.button))
            return c.id;
    return IDCANCEL;
}

int MessageBoxButtons(HWND owner, const char *text, const char *caption, UINT icon, const MessageBoxButton *buttons,
                      int count, int defaultId, int escapeId)
{
    QMessageBox box(OwnerWidget(owner));
    PrepareBox(box, text, caption, icon);
    std::vector<std::pair<QPushButton *, int>> made;
    for (int i = 0; i < count; ++i) {
        QPushButton *b = box.addButton(GbkToUnicode(buttons[i].label ? buttons[i].label : ""), QMessageBox::ActionRole);
        made.emplace_back(b, buttons[i].id);
        if (buttons[i].id == defaultId)
            box.setDefaultButton(b);
        if (buttons[i].id == escapeId)
            box.setEscapeButton(b);
    }
    box.exec();
    for (const auto &[b, id] : made)
        if (box.clickedButton() == b)
            return id;
    return escapeId;
}

void FileNameToText(const char *fileName, char *buffer, int size)
{
    CopyTextOut(UnicodeToGbk(QFile::decodeName(QByteArray(fileName ? fileName : ""))), buffer, size);
}
