// Dialog templates. Positions and sizes are dialog units of the dialog's font.
#include "platform/templates.h"
#include "resources/identity.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

#include "platform/list_control.h"

#include <iterator>

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD DialogFrame = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

const ControlTemplate MainControls[] = {
    {WC_EDIT, IDC_CITY, "", Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 335, 16, 46, 11, 0},
    {WC_EDIT, IDC_LONGITUDE, "", Child | WS_BORDER | WS_TABSTOP, 0, 335, 32, 46, 11, 0},
    {WC_EDIT, IDC_LATITUDE, "", Child | WS_BORDER | WS_TABSTOP, 0, 335, 48, 46, 11, 0},
    {WC_BUTTON, IDOK, "计算", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 335, 63, 46, 14, 0},
    {WC_LISTVIEW, IDC_TABLE, "", Child | LVS_REPORT | WS_BORDER | WS_TABSTOP, WS_EX_CLIENTEDGE, 5, 3, 295, 136, 0},
    {WC_BUTTON, -1, "计算新的接收地点", Child | BS_GROUPBOX, 0, 306, 3, 85, 81, 0},
    {WC_STATIC, -1, "城市", Child | SS_LEFT | WS_GROUP, 0, 314, 17, 18, 8, 0},
    {WC_STATIC, -1, "经度", Child | SS_LEFT | WS_GROUP, 0, 314, 33, 18, 8, 0},
    {WC_STATIC, -1, "纬度", Child | SS_LEFT | WS_GROUP, 0, 314, 49, 18, 8, 0},
    {WC_BUTTON, -1, "接收地点", Child | BS_GROUPBOX, 0, 306, 89, 85, 50, 0},
    {WC_STATIC, IDC_SUMMARY, "", Child | SS_LEFT | WS_GROUP | SS_NOTIFY, 0, 312, 102, 74, 35, 0},
};

const ControlTemplate SatelliteControls[] = {
    {WC_EDIT, IDC_SAT_LONGITUDE, "", Child | WS_BORDER | WS_TABSTOP, 0, 30, 9, 30, 11, 0},
    {WC_EDIT, IDC_SAT_NAME, "", Child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 30, 24, 145, 11, 0},
    {WC_BUTTON, IDOK, "", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 185, 6, 50, 14, 0},
    {WC_BUTTON, IDCANCEL, "取消(&C)", Child | BS_PUSHBUTTON | WS_TABSTOP, 0, 185, 22, 50, 14, 0},
    {WC_STATIC, -1, "经度", Child | SS_LEFT, 0, 10, 11, 20, 9, 0},
    {WC_STATIC, -1, "说明", Child | SS_LEFT, 0, 10, 26, 20, 9, 0},
    {WC_STATIC, -1, "(东经为正，西经为负)", Child | SS_LEFT, 0, 65, 11, 85, 9, 0},
};

const ControlTemplate HelpControls[] = {
    {WC_BUTTON, IDOK, "确定(&O)", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 127, 169, 50, 14, 0},
    {WC_EDIT, IDC_HELP_TEXT, "",
     Child | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, 0, 7, 7, 170, 156, 0},
};

// The About box. Its two links (9001, 9002) show the addresses of
// resources/identity.h.
const ControlTemplate AboutControls[] = {
    {WC_STATIC, -1, "", Child | SS_ICON, 0, 15, 10, 21, 21, IDI_PROGRAM},
    {WC_STATIC, -1, "【Quorvel】Ver 1.1\r作者：Quorvel 开发组\r版权所有 (C) 2026 Quorvel 开发组", Child | SS_CENTER, 0,
     43, 8, 130, 32, 0},
    {WC_STATIC, -1, "", Child | SS_ETCHEDHORZ, 0, 7, 38, 175, 1, 0},
    {WC_STATIC, -1, "卫星天线寻星的好帮手，准确、快速、免费\r欢迎访问我们的网站，获取最新版本", Child | SS_CENTER, 0,
     13, 45, 164, 18, 0},
    {WC_STATIC, IDC_WEB_LINK, QUORVEL_WEB_HOST, Child | SS_LEFT, 0, 18, 62, 80, 9, 0},
    {WC_STATIC, -1, " - Quorvel 主页", Child | SS_LEFT, 0, 95, 62, 90, 9, 0},
    {WC_STATIC, -1, "E-mail: ", Child | SS_LEFT, 0, 36, 72, 28, 9, 0},
    {WC_STATIC, IDC_MAIL_LINK, QUORVEL_MAIL_ADDRESS, Child | SS_LEFT, 0, 65, 72, 95, 9, 0},
    {WC_STATIC, -1, "", Child | SS_ETCHEDHORZ, 0, 7, 87, 175, 1, 0},
    {WC_BUTTON, IDOK, "确定", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 69, 95, 50, 14, 0},
};

const DialogTemplate Dialogs[] = {
    {IDD_MAIN, DialogFrame, 22, 111, 397, 145, IDM_MAIN, "Quorvel Ver1.1 - " QUORVEL_WEB_ADDRESS, "宋体", 9,
     MainControls, int(std::size(MainControls))},
    {IDD_SATELLITE, DialogFrame & ~DWORD(DS_SETFONT), 104, 159, 242, 43, 0, "卫星参数...", "宋体", 9, SatelliteControls,
     int(std::size(SatelliteControls))},
    {IDD_HELP, DialogFrame & ~DWORD(DS_SETFONT), 80, 30, 184, 191, 0, "帮助信息...", "宋体", 9, HelpControls,
     int(std::size(HelpControls))},
    {IDD_ABOUT, (DialogFrame & ~DWORD(WS_VISIBLE | DS_SETFONT)), 0, 0, 189, 116, 0, "关于本程序", "宋体", 9,
     AboutControls, int(std::size(AboutControls))},
};

} // namespace

std::span<const DialogTemplate> DialogTable() { return Dialogs; }
