-- Demo register for demo/key.txt: the devices and their clients, as rows of
-- Tbdef in Definições.mdb. Load it once into a fresh working folder:
--   build/tools/brisvana-db init work
--   sqlite3 work/Definições.mdb < demo/register.sql
-- Data_ult_act is the day of each device's previous collection. A010230 of
-- the key is left out on purpose; A010121 is in the register but not in the
-- key, and has not been read for a long while.

INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade,
                   Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs,
                   Data_ult_act, Total_acumulado, total_hor0, total_hor1, total_hor2, total_hor3,
                   total_hor4, nresets, njogos, nprogs, Out1, Out2)
VALUES ('A', 'A010105', 50, 'Mesa de bilhar', 1, 'Café Ferradura Azul', 'Braga',
        'Rua da Ferradura, 27' || char(13, 10) || '4700-318 Braga', '253 614 208', '912 480 315',
        'Sr. Armindo Calheiros', '508914273', 'Mesa ao fundo da sala', '06-11-2026',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade,
                   Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs,
                   Data_ult_act, Total_acumulado, total_hor0, total_hor1, total_hor2, total_hor3,
                   total_hor4, nresets, njogos, nprogs, Out1, Out2)
VALUES ('B', 'B020311', 60, 'Máquina de diversão', 1, 'Café Ferradura Azul', 'Braga',
        'Rua da Ferradura, 27' || char(13, 10) || '4700-318 Braga', '253 614 208', '912 480 315',
        'Sr. Armindo Calheiros', '508914273', 'Junto à entrada', '06-11-2026',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade,
                   Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs,
                   Data_ult_act, Total_acumulado, total_hor0, total_hor1, total_hor2, total_hor3,
                   total_hor4, nresets, njogos, nprogs, Out1, Out2)
VALUES ('A', 'A010112', 50, 'Mesa de bilhar', 1, 'Snack-Bar Lírio', 'Braga',
        'Travessa das Camélias, 4' || char(13, 10) || '4715-062 Braga', '253 277 940', '936 105 722',
        'D. Fernanda Lage', '514602389', '', '13-11-2026',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade,
                   Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs,
                   Data_ult_act, Total_acumulado, total_hor0, total_hor1, total_hor2, total_hor3,
                   total_hor4, nresets, njogos, nprogs, Out1, Out2)
VALUES ('A', 'A010121', 50, 'Mesa de bilhar', 1, 'Café Rosa dos Ventos', 'Braga',
        'Avenida do Moinho Velho, 310' || char(13, 10) || '4710-544 Braga', '253 089 166', '965 330 418',
        'Sr. Joaquim Brandão', '509377120', 'Fechado às segundas', '18-09-2026',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade,
                   Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs,
                   Data_ult_act, Total_acumulado, total_hor0, total_hor1, total_hor2, total_hor3,
                   total_hor4, nresets, njogos, nprogs, Out1, Out2)
VALUES ('A', 'A010207', 45, 'Mesa de bilhar', 1, 'Café Bilhar Gaivota', 'Guimarães',
        'Rua dos Tanoeiros, 58' || char(13, 10) || '4810-227 Guimarães', '253 513 774', '917 642 083',
        'Sr. Rui Meireles', '510248856', 'Pano mudado em outubro', '12-11-2026',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO Tbdef (tipo, sn, percentagem, descricao, Activo, Cliente_Nome, Cliente_localidade,
                   Cliente_morada, Cliente_telefone, Cliente_telemovel, Cliente_contacto, nc, obs,
                   Data_ult_act, Total_acumulado, total_hor0, total_hor1, total_hor2, total_hor3,
                   total_hor4, nresets, njogos, nprogs, Out1, Out2)
VALUES ('B', 'B020318', 60, 'Máquina de diversão', 1, 'Pastelaria Torre Nova', 'Guimarães',
        'Largo da Torre Nova, 3' || char(13, 10) || '4800-155 Guimarães', '253 420 691', '926 718 504',
        'D. Olívia Sampaio', '513870462', '', '05-11-2026',
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
