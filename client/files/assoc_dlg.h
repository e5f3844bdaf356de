#pragma once

#include "toolkit/3d/dialog_3d.h"

/// "Open File": asks for the program that is to open a file for which the desktop has none.
class CAssocDlg : public CDialog3D {
public:
    CAssocDlg(CWnd* parent, std::string path, std::string name);

    /// After OK: the program, with the file's absolute path as one argument. Empty when there is no such program.
    std::vector<std::string> GetCommand() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_path;
    std::string m_name;
    std::string m_program;
};
