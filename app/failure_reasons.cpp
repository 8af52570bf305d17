// The reasons why reading or writing a file failed, in words for the user,
// in Chinese (GBK) for the window and the terminal and in English for the
// terminal's second line, from the error number the file code reports.
#include "app/failure_reasons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct Reason {
    int error;
    const char *chinese;
    const char *english;
};

const Reason Reasons[] = {
    {0, "原因不明", "unknown reason"},
    {EACCES, "没有读写权限", "permission denied"},
    {EPERM, "没有读写权限", "permission denied"},
    {EROFS, "文件系统是只读的", "read-only file system"},
    {ENOSPC, "磁盘空间不足", "no space left on the disk"},
    {EDQUOT, "超出了磁盘配额", "disk quota exceeded"},
    {EIO, "读写错误", "input/output error"},
    {ENOENT, "文件所在的目录不存在", "no such file or directory"},
    {EISDIR, "它是一个目录，不是文件", "it is a directory, not a file"},
    {EINVAL, "它不是普通文件，而是管道、设备之类", "it is not a regular file but a pipe, a device or the like"},
    {ENOTDIR, "路径中有一部分不是目录", "a part of the path is not a directory"},
    {ELOOP, "符号链接太多或绕成了圈", "too many symbolic links, or a loop of them"},
    {ENAMETOOLONG, "文件名太长", "file name too long"},
    {EFBIG, "文件超出了允许的大小（数据文件最大 64 MB）", "the file is too large (a data file has at most 64 MB)"},
    {EEXIST, "无法建立临时文件", "no temporary file could be made"},
    {EAGAIN, "文件在读取时仍在变大，可能正有别的程序在写它",
     "the file grew while it was read: another program may be writing it"},
    {EMFILE, "打开的文件太多", "too many open files"},
    {ENFILE, "打开的文件太多", "too many open files"},
    {ENOMEM, "内存不足", "out of memory"},
    {ETXTBSY, "文件正被占用", "the file is busy"},
    {EBUSY, "文件正被占用", "the file is busy"},
    {datafile::ForeignLinkError, "它是其他用户放在公共目录中的符号链接，为安全起见不跟随",
     "it is a symbolic link that another user put in a shared folder; it is not followed"},
    {datafile::ForeignOwnerError, "它不属于当前用户", "it does not belong to the current user"},
    {datafile::OpenToOthersError, "其他用户也可以改写它", "other users may write to it"},
    {datafile::KernelFileError, "它是系统内核的虚拟文件，不是数据文件",
     "it is a file of the kernel (/proc, /sys), not a data file"},
};

const Reason *Find(int error)
{
    for (const Reason &reason : Reasons)
        if (reason.error == error)
            return &reason;
    return nullptr;
}

// The system's text and the number, for an error without words of ours.
std::string SystemText(int error)
{
    const char *text = strerrordesc_np(error);
    char number[80];
    std::snprintf(number, sizeof number, "%s (%d)", text ? text : "error", error);
    return number;
}

} // namespace

std::string FailureReason(int error)
{
    const Reason *reason = Find(error);
    return reason ? reason->chinese : SystemText(error);
}

std::string FailureReasonEnglish(int error)
{
    const Reason *reason = Find(error);
    return reason ? reason->english : SystemText(error);
}
