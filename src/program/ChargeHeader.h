#pragma once

// The patient values of the services window's header, as charge entry reads them: the
// services window hands them over without charging knowing the window.
#include <QString>

struct ChargeHeader
{
    QString hospNum;
    QString idNum;
    QString vekuNum;
    QString company;
    QString age;
    QString sex;
};
