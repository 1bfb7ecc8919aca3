#pragma once

// The patient values the services window's header holds, as charge entry reads them.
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
