; The installer of the Windows program, made by scripts/windows.sh:
;   makensis -DSTAGE=<program folder> -DVERSION=<version> -DOUTFILE=<setup.exe> windows/vendro.nsi
; It installs for the user who runs it, without administrator rights, into a folder that user can write:
; the data folder "Matches" sits in the program folder, so C:\Program Files would make it read-only. The
; director may choose another folder, such as a shared one for several workstations. The uninstaller
; removes the program and never the data folder "Matches".
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vendro"
Name "Vendro"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vendro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Vendro"
VIAddVersionKey "FileDescription" "Vendro Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Tavrel Software"
VIAddVersionKey "LegalCopyright" "Tavrel Software"

!define MUI_ICON "${__FILEDIR__}/vendro.ico"
!define MUI_UNICON "${__FILEDIR__}/vendro.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Vendro.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Vendro"
  SetOutPath "$INSTDIR"
  File /r /x Matches "${STAGE}/*"
  ; The empty registry and mailing list only where the data folder has none: a reinstall over a club's
  ; folder keeps its data.
  SetOverwrite off
  File /r "${STAGE}/Matches"
  SetOverwrite on
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Vendro"
  CreateShortcut "$SMPROGRAMS\Vendro\Vendro.lnk" "$INSTDIR\Vendro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vendro"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tavrel Software"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vendro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; What the installer put there, by name; the data folder "Matches" stays, and so the folder itself.
  Delete "$INSTDIR\Vendro.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\HQ2.txt"
  Delete "$INSTDIR\Recap.txt"
  RMDir /r "$INSTDIR\Template"
  RMDir /r "$INSTDIR\help"
  RMDir /r "$INSTDIR\forms"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vendro\Vendro.lnk"
  RMDir "$SMPROGRAMS\Vendro"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
